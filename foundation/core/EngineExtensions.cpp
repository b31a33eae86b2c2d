#include "foundation/core/EngineExtensions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <random>

#include <fmt/format.h>

#include "foundation/core/Log.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Optional sign, then digits only, blanks around.
template <class Int>
bool ParseInteger(std::string_view text, Int& out) {
    text = Trim(text);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    const bool negative = !plus && !text.empty() && text.front() == '-';
    if (text.size() <= (negative ? 1u : 0u) || !std::isdigit(static_cast<unsigned char>(text[negative ? 1 : 0])))
        return false;
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

bool ParseAnyFloat(std::string_view text, float& out) {
    text = Trim(text);
    bool negative = false;
    auto takeSign = [&](bool atEnd) {
        if (text.empty()) return false;
        char c = atEnd ? text.back() : text.front();
        if (c != '+' && c != '-') return false;
        negative = c == '-';
        atEnd ? text.remove_suffix(1) : text.remove_prefix(1);
        text = Trim(text);
        return true;
    };
    const std::string_view currency = "\xC2\xA4";  // the invariant culture's currency sign
    auto takeCurrency = [&] {
        if (text.substr(0, currency.size()) == currency) text = Trim(text.substr(currency.size()));
        else if (text.size() >= currency.size() && text.substr(text.size() - currency.size()) == currency)
            text = Trim(text.substr(0, text.size() - currency.size()));
    };
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        text = Trim(text.substr(1, text.size() - 2));
        negative = true;
        takeCurrency();
    } else {
        takeCurrency();
        if (!takeSign(false)) takeSign(true);
        takeCurrency();
    }
    if (text == "Infinity" || text == "\xE2\x88\x9E") {
        out = negative ? -INFINITY : INFINITY;
        return true;
    }
    if (text == "NaN") {
        out = NAN;
        return true;
    }
    // Thousands separators are allowed in the integer part only.
    std::string digits;
    bool seenPoint = false, seenExponent = false, seenDigit = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            seenDigit = true;
            digits += c;
        } else if (c == ',' && !seenPoint && !seenExponent) {
            continue;
        } else if (c == '.' && !seenPoint && !seenExponent) {
            seenPoint = true;
            digits += c;
        } else if ((c == 'e' || c == 'E') && seenDigit && !seenExponent) {
            seenExponent = true;
            digits += c;
            if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) digits += text[++i];
        } else {
            return false;
        }
    }
    if (!seenDigit) return false;
    float value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return false;
    out = negative ? -value : value;
    return true;
}

std::mt19937_64& Generator() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

}  // namespace

engine::GameObject* EngineExtensions::FindChild_ByName(engine::GameObject* node, std::string_view Name) {
    if (!node) return nullptr;
    std::deque<engine::GameObject*> queue{node};
    while (!queue.empty()) {
        engine::GameObject* current = queue.front();
        queue.pop_front();
        if (current->name() == Name) return current;
        for (engine::GameObject* child : current->children()) queue.push_back(child);
    }
    return nullptr;
}

int EngineExtensions::ToInt(std::string_view text, int defaultValue) {
    if (text.empty()) return defaultValue;
    const size_t point = text.find('.');
    if (point != std::string_view::npos && text.find('.', point + 1) == std::string_view::npos)
        text = text.substr(0, point);
    int value = 0;
    return ParseInteger(text, value) ? value : defaultValue;
}

int64_t EngineExtensions::ToLong(std::string_view text, int64_t defaultValue) {
    int64_t value = 0;
    return !text.empty() && ParseInteger(text, value) ? value : defaultValue;
}

float EngineExtensions::ToFloat(std::string_view text, float defaultValue) {
    float value = 0;
    return !text.empty() && ParseAnyFloat(text, value) ? value : defaultValue;
}

std::string EngineExtensions::_ToDayHourMin(int64_t seconds) {
    const int64_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60;
    if (days > 0) return fmt::format("{0}天{1}时", days, hours);
    if (hours > 0) return fmt::format("{0}时{1}分", hours, minutes);
    if (minutes > 0) return fmt::format("{0}分{1}秒", minutes, seconds % 60);
    return fmt::format("{0}秒", seconds);
}

int64_t EngineExtensions::ToRandomValue(const std::vector<int64_t>& list) {
    if (list.size() != 2) {
        Log::e("==数组长度不够或者为空");
        return 0;
    }
    auto [low, high] = std::minmax(list[0], list[1]);
    return std::uniform_int_distribution<int64_t>(low, high)(Generator());
}

int64_t EngineExtensions::ToRandomValue(const std::vector<std::string>& list) {
    std::vector<int64_t> values;
    for (const auto& text : list) values.push_back(ToLong(text));
    return ToRandomValue(values);
}
