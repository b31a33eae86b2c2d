/*
 * Implements scene-object lookups, transform and colour setters, and text and random-value
 * helpers, with no state but one random generator per thread. The name and tag searches pass a
 * small test to the walks in the header, which go on while that test returns null. The number
 * readers trim the text, parse it in full and write their result only on success, so the public
 * functions can fall back to the caller's default. The random helpers draw from the shared
 * generator.
 */
#include "foundation/core/EngineExtensions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <random>
#include <regex>

#include <fmt/format.h>

#include "engine/core/TypeName.h"
#include "foundation/core/Log.h"

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed; the
// locale plays no part.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Optional sign, then digits only, blanks around.
template <class Int>
bool ParseInteger(std::string_view text, Int& out) {
    text = Trim(text);
    // from_chars accepts a minus but not a plus, so the plus is removed here. A minus after it is
    // not treated as a sign, which makes "+-5" fail the digit test below.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    const bool negative = !plus && !text.empty() && text.front() == '-';
    // The length test comes first so that the index is valid: a lone "-" has size 1 and is
    // rejected before text[1] is read.
    if (text.size() <= (negative ? 1u : 0u) || !std::isdigit(static_cast<unsigned char>(text[negative ? 1 : 0])))
        return false;
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing number sets ec, and trailing characters leave end short of the text's end.
    // Either way out keeps its old value.
    if (ec != std::errc{} || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

// Peels off parentheses, currency sign and plus or minus, copies the rest without commas into
// digits, and lets from_chars read that. "(1,234.5)" sets negative, leaves "1234.5" and gives
// -1234.5. out is written only on success.
bool ParseAnyFloat(std::string_view text, float& out) {
    text = Trim(text);
    bool negative = false;
    // Takes at most one sign from the chosen end and reports whether it found one, so that the
    // caller can try the other end.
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
    // Parentheses already mean negative, so no sign is looked for inside them; the minus in "(-5)"
    // reaches the digit loop and fails there.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        text = Trim(text.substr(1, text.size() - 2));
        negative = true;
        takeCurrency();
    } else {
        // The currency sign may stand outside or inside the plus or minus, so it is tried before
        // and after the sign is taken. A trailing sign is tried only when there is no leading one.
        takeCurrency();
        if (!takeSign(false)) takeSign(true);
        takeCurrency();
    }
    // The special values are compared exactly, case included. Other spellings such as "inf" fail
    // in the digit loop, although from_chars itself would accept them.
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
    // These flags enforce the order of the parts: one point, not after the exponent, and an
    // exponent only after a digit.
    bool seenPoint = false, seenExponent = false, seenDigit = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            seenDigit = true;
            digits += c;
        } else if (c == ',' && !seenPoint && !seenExponent) {
            // Group sizes are not checked, so "1,2,3" reads as 123.
            continue;
        } else if (c == '.' && !seenPoint && !seenExponent) {
            seenPoint = true;
            digits += c;
        } else if ((c == 'e' || c == 'E') && seenDigit && !seenExponent) {
            seenExponent = true;
            digits += c;
            // The exponent's sign is taken together with its letter, because a sign at any other
            // place in the loop is an error.
            if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) digits += text[++i];
        } else {
            return false;
        }
    }
    // Rejects texts such as "." or "," that pass the loop without holding a number.
    if (!seenDigit) return false;
    float value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // This also catches an exponent without digits: for "1e" from_chars reads "1" and stops before
    // the "e". A value beyond the range of float, such as "1e50", sets ec.
    if (ec != std::errc{} || end != digits.data() + digits.size()) return false;
    out = negative ? -value : value;
    return true;
}

}  // namespace

std::mt19937_64& EngineExtensions::SharedGenerator() {
    // One generator per thread, seeded at that thread's first use, so callers need no lock.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

engine::GameObject* EngineExtensions::FindChild_ByName(GameObject* node, std::string_view Name) {
    return BFSVisit<std::string_view, GameObject*>(
        node, [](GameObject* n, std::string_view name) { return n->name() == name ? n : nullptr; }, Name);
}

engine::Transform* EngineExtensions::FindChild_ByName(engine::Transform* node, std::string_view Name) {
    return node ? engine::Transform::Of(FindChild_ByName(node->gameObject(), Name)) : nullptr;
}

engine::GameObject* EngineExtensions::FindChild_ByTag(GameObject* node, std::string_view tagName) {
    return BFSVisit<std::string_view, GameObject*>(
        node, [](GameObject* n, std::string_view tag) { return n->tag() == tag ? n : nullptr; }, tagName);
}

engine::GameObject* EngineExtensions::FindChildSceneObjectByName(GameObject* node, std::string_view childName) {
    return DFSVisit<std::string_view, GameObject*>(
        node, [](GameObject* n, std::string_view name) { return n->name() == name ? n : nullptr; }, childName);
}

engine::GameObject* EngineExtensions::GetChildByName(GameObject* node, std::string_view name, bool recursive,
                                                     bool includeInactive) {
    if (!node) return nullptr;
    for (GameObject* child : node->children()) {
        if (!includeInactive && !child->activeSelf()) continue;
        if (child->name() == name) return child;
        // Null from a subtree only means no match there, so the loop goes on with the next
        // sibling.
        if (recursive)
            if (GameObject* found = GetChildByName(child, name, true, includeInactive)) return found;
    }
    return nullptr;
}

// Goes down one path part per round: "a/b" looks up "a" under node, then "b" under the result. A
// missing part makes node null and ends the loop. There is no backtracking, so if siblings share a
// name, only the one FindChild returns is followed.
engine::GameObject* EngineExtensions::FindPath(GameObject* node, std::string_view path) {
    while (node) {
        const size_t slash = path.find('/');
        node = node->FindChild(path.substr(0, slash));
        if (slash == std::string_view::npos) return node;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

void EngineExtensions::LogMissingTransform(std::string_view name) {
    Log::e("Transform is null, name = " + std::string(name));
}

void EngineExtensions::LogMissingComponent(const std::type_info& type) {
    Log::e("Component is null, type = " + engine::ShortTypeName(type));
}

void EngineExtensions::LogMissingChild(std::string_view childName, GameObject* node) {
    // The node may be null here, as a failed search from a null start is logged too.
    Log::e(fmt::format("cann't find child transform {0} in {1}", childName, node ? node->name() : std::string()));
}

void EngineExtensions::LogCloneFailure(const char* message) { Log::e(std::string("Clone 失败 ") + message); }

void EngineExtensions::InitTransformLocal(engine::Transform* node) {
    if (!node) return;
    node->SetLocalPosition(engine::Vector3::zero());
    node->SetLocalScale(engine::Vector3::one());
    // Unlike Reset, this also sets the z rotation back to 0.
    node->SetLocalRotationZ(0);
}

void EngineExtensions::Reset(GameObject* go) {
    if (auto* node = engine::Transform::Of(go)) {
        node->SetLocalPosition(engine::Vector3::zero());
        node->SetLocalScale(engine::Vector3::one());
    }
}

namespace {

// Reads the whole world position, lets change edit it by reference and writes it back, so the axes
// change leaves alone keep their values.
template <class Change>
void ChangeWorld(engine::Transform* node, Change change) {
    if (!node) return;
    engine::Vector3 p = node->position();
    change(p);
    node->SetPosition(p);
}

// The same round trip on the position relative to the parent.
template <class Change>
void ChangeLocal(engine::Transform* node, Change change) {
    if (!node) return;
    engine::Vector3 p = node->localPosition();
    change(p);
    node->SetLocalPosition(p);
}

}  // namespace

void EngineExtensions::SetPositionX(engine::Transform* n, float v) { ChangeWorld(n, [v](auto& p) { p.x = v; }); }
void EngineExtensions::SetPositionY(engine::Transform* n, float v) { ChangeWorld(n, [v](auto& p) { p.y = v; }); }
void EngineExtensions::SetPositionZ(engine::Transform* n, float v) { ChangeWorld(n, [v](auto& p) { p.z = v; }); }
void EngineExtensions::SetLocalPositionX(engine::Transform* n, float v) { ChangeLocal(n, [v](auto& p) { p.x = v; }); }
void EngineExtensions::SetLocalPositionY(engine::Transform* n, float v) { ChangeLocal(n, [v](auto& p) { p.y = v; }); }
void EngineExtensions::SetLocalPositionZ(engine::Transform* n, float v) { ChangeLocal(n, [v](auto& p) { p.z = v; }); }

void EngineExtensions::SetAnchoredPositionX(engine::RectTransform* node, float value) {
    if (node) node->SetAnchoredPosition({value, node->anchoredPosition().y});
}

void EngineExtensions::SetAnchoredPositionY(engine::RectTransform* node, float value) {
    if (node) node->SetAnchoredPosition({node->anchoredPosition().x, value});
}

void EngineExtensions::SetAnchoredPositionZero(engine::Transform* node) {
    // The cast gives null for a null node as well as for one that is not a RectTransform, so one
    // test covers both.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(node)) rect->SetAnchoredPosition({0, 0});
}

// Returns a flattened copy of the world position; the node itself does not move.
engine::Vector3 EngineExtensions::GetPositionZ_Zero(engine::Transform* node) {
    if (!node) return {};
    engine::Vector3 p = node->position();
    p.z = 0;
    return p;
}

void EngineExtensions::RemoveAllChild(GameObject* node, GameObject* exclude, bool isImmediate) {
    if (!node) return;
    // A copy: immediate destruction shortens the live list.
    const std::vector<GameObject*> children = node->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (*it == exclude) continue;
        if (isImmediate) GameObject::DestroyImmediate(*it);
        else GameObject::Destroy(*it);
    }
}

void EngineExtensions::SetActive(engine::Graphic* graphic, bool value) {
    if (!graphic) return;
    GameObject* go = graphic->gameObject();
    // Testing both flags means a graphic whose own flag is on under an inactive parent still gets
    // the SetActive(true) call, which SetActiveTry would skip.
    if (go->activeInHierarchy() != value || go->activeSelf() != value) go->SetActive(value);
}

engine::GameObject* EngineExtensions::SetActiveTry(GameObject* go, bool value) {
    if (go && go->activeSelf() != value) go->SetActive(value);
    return go;
}

engine::Image* EngineExtensions::SetActiveTry(engine::Image* image, bool value) {
    if (image) SetActiveTry(image->gameObject(), value);
    return image;
}

engine::Text* EngineExtensions::SetActiveTry(engine::Text* text, bool value) {
    if (text) SetActiveTry(text->gameObject(), value);
    return text;
}

engine::Transform* EngineExtensions::SetActiveTry(engine::Transform* node, bool value) {
    if (node) SetActiveTry(node->gameObject(), value);
    return node;
}

void EngineExtensions::SetAlpha(engine::Graphic* graphic, float alpha) {
    // The stored channel runs from 0 to 1, so 51 becomes 0.2 and 300 is clamped to 1.
    if (graphic) graphic->color.a = std::clamp(alpha, 0.f, 255.f) / 255.f;
}

void EngineExtensions::SetColor(engine::Graphic* graphic, float r, float g, float b, float a) {
    if (graphic) graphic->color = engine::Color(r, g, b, a);
}

void EngineExtensions::SetColor255(engine::Graphic* graphic, int r, int g, int b, int a) {
    // The float divisor avoids integer division, which would turn 200 / 255 into 0. Values outside
    // 0 to 255 are not clamped.
    if (graphic) graphic->color = engine::Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

void EngineExtensions::SetColorHex(engine::Graphic* graphic, std::string_view text) {
    if (graphic) graphic->color = ToColorHex(text);
}

engine::Color EngineExtensions::ToColorHex(std::string_view text) {
    engine::Color color;
    // The view need not end in a null character, so it is copied into a string before being passed
    // as a C string. Text that can't be read gives the clear colour.
    return engine::Color::FromHex(std::string(text).c_str(), color) ? color : engine::Color::clear();
}

engine::Color EngineExtensions::SetRandomColor(engine::Image* image) {
    auto& generator = SharedGenerator();
    std::vector<float> channels;
    for (float value : {std::uniform_real_distribution<float>(200 / 255.f, 1.f)(generator), 1.f, 200 / 255.f}) {
        // The insert position is drawn from 0 up to the current size, giving 1, 2 and then 3
        // choices, so the six channel orders are equally likely.
        size_t at = std::uniform_int_distribution<size_t>(0, channels.size())(generator);
        channels.insert(channels.begin() + static_cast<std::ptrdiff_t>(at), value);
    }
    engine::Color color(channels[0], channels[1], channels[2], 1);
    if (image) image->color = color;
    return color;
}

void EngineExtensions::PlayLastFrame(engine::Animation* animation) {
    if (!animation || !animation->clip) return;
    // When another clip is current, playback is switched first, so that the time set below applies
    // to the default clip.
    if (animation->current() != animation->clip.get()) animation->Play();  // the default clip's playback
    animation->SetTime(animation->clip->length);
    animation->SetSpeed(1);
    animation->Play();
}

std::string EngineExtensions::GetLastSuffix(std::string_view str, std::string_view value) {
    const size_t last = str.rfind(value);
    if (value.empty() || last == std::string_view::npos || last + 1 >= str.size()) return {};
    // The offset counts from where value starts: "a.b.png" with "." gives "png".
    return std::string(str.substr(last + 1));
}

// Collects the text between matches; last marks the start of the part being built and pos where
// the next search begins. "a,b" with "," gives "a" and "b", while ",a" gives an empty first part.
// Captured groups are not added.
std::vector<std::string> EngineExtensions::Split_Regex(const std::string& target, const std::string& pattern) {
    const std::regex expression(pattern);
    std::vector<std::string> parts;
    auto last = target.cbegin(), pos = target.cbegin();
    auto flags = std::regex_constants::match_default;
    std::smatch match;
    while (std::regex_search(pos, target.cend(), match, expression, flags)) {
        auto begin = match[0].first, end = match[0].second;
        if (begin == end) {
            // An empty match splits between characters, never at either end.
            if (begin == target.cend()) break;
            if (begin != last) {
                parts.emplace_back(last, begin);
                last = begin;
            }
            // Stepping one character on keeps an empty match from being found at the same place
            // forever. With an empty pattern "abc" splits into "a", "b" and "c".
            pos = begin + 1;
        } else {
            parts.emplace_back(last, begin);
            last = pos = end;
        }
        // From the second search on there is a character before pos, and the flag lets \b and ^
        // take it into account instead of treating pos as the start of the text.
        flags |= std::regex_constants::match_prev_avail;
    }
    // The rest is added even when empty, so "a," gives "a" and "", and a text without a match
    // comes back whole.
    parts.emplace_back(last, target.cend());
    return parts;
}

std::string EngineExtensions::_ToMinSecond(int64_t seconds) {
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

int EngineExtensions::ToInt(std::string_view text, int defaultValue) {
    if (text.empty()) return defaultValue;
    const size_t point = text.find('.');
    // What follows a single point is dropped unread, so "3.x" gives 3, and ".5" leaves nothing to
    // parse and gives the default.
    if (point != std::string_view::npos && text.find('.', point + 1) == std::string_view::npos)
        text = text.substr(0, point);
    int value = 0;
    return ParseInteger(text, value) ? value : defaultValue;
}

// There is no cut at a point here, so "3.7" gives the default.
int64_t EngineExtensions::ToLong(std::string_view text, int64_t defaultValue) {
    int64_t value = 0;
    return !text.empty() && ParseInteger(text, value) ? value : defaultValue;
}

float EngineExtensions::ToFloat(std::string_view text, float defaultValue) {
    float value = 0;
    return !text.empty() && ParseAnyFloat(text, value) ? value : defaultValue;
}

std::string EngineExtensions::_ToDayHourMin(int64_t seconds) {
    // Each remainder drops the larger units first: 90061 seconds are 1 day, 1 hour and 1 minute,
    // of which the two largest are shown. Negative input passes the tests below and is printed as
    // plain seconds.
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
    // The distribution needs its lower bound first, so the items may come in either order: {9, 3}
    // draws from 3 to 9.
    auto [low, high] = std::minmax(list[0], list[1]);
    return std::uniform_int_distribution<int64_t>(low, high)(SharedGenerator());
}

int64_t EngineExtensions::ToRandomValue(const std::vector<std::string>& list) {
    std::vector<int64_t> values;
    // An item that is not a number counts as 0, so {"5", "x"} draws from 0 to 5. The item count is
    // checked by the numeric overload.
    for (const auto& text : list) values.push_back(ToLong(text));
    return ToRandomValue(values);
}
