#include "foundation/storage/NumberText.h"

#include <charconv>

namespace Kestrel::Core {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// from_chars takes no "+"; the store's texts may carry one.
std::string_view DropPlus(std::string_view text) {
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    text = DropPlus(TrimBlanks(text));
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int32_t NumberText::ToInt(std::string_view text, int32_t defaultValue) {
    if (text.empty()) return defaultValue;
    std::size_t point = text.find('.');
    if (point != std::string_view::npos && text.find('.', point + 1) == std::string_view::npos)
        text = text.substr(0, point);
    int32_t out = 0;
    return ParseWhole(text, out) ? out : defaultValue;
}

int64_t NumberText::ToLong(std::string_view text, int64_t defaultValue) {
    int64_t out = 0;
    return ParseWhole(text, out) ? out : defaultValue;
}

float NumberText::ToFloat(std::string_view text, float defaultValue) {
    float out = 0;
    return ParseWhole(text, out) ? out : defaultValue;
}

std::string NumberText::FromFloat(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace Kestrel::Core
