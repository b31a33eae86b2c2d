/*
 * Reads a clip from JSON and evaluates its curves at a given time. Parse turns text into a
 * document and FromJson checks it, gathering the errors of the whole document so that one load
 * reports them together. A clip comes back only when there were none, with keys in time order,
 * events sorted and a length that covers both. KeyAt and ValueAt depend on that key order, and
 * playback depends on the order of the events.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
// Errors past this number are counted in the message but not listed.
constexpr size_t kMaxErrors = 20;

// Read in both directions: the parser looks up the name and PropertyName looks up the value. A
// property without a row here cannot be loaded and prints as "?".
constexpr std::pair<const char*, AnimatedProperty> kProperties[] = {
    {"position", AnimatedProperty::Position}, {"rotation", AnimatedProperty::Rotation},
    {"scale", AnimatedProperty::Scale},       {"size", AnimatedProperty::Size},
    {"alpha", AnimatedProperty::Alpha},       {"color", AnimatedProperty::Color},
    {"fill", AnimatedProperty::Fill},         {"sprite", AnimatedProperty::Sprite},
    {"active", AnimatedProperty::Active},
};

// Names match exactly, including case, so "OutQuad" is known and "outQuad" is an error.
constexpr std::pair<const char*, Ease> kEases[] = {
    {"Linear", Ease::Linear},         {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},   {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},   {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic}, {"InBack", Ease::InBack},     {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InBounce", Ease::InBounce},     {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};

// Goes through the whole object instead of stopping at the first unknown key. The errors it adds
// are what make the clip fail, so a misspelt key is not silently ignored.
bool Allowed(const Json& j, std::initializer_list<const char*> keys, const std::string& where,
             std::vector<std::string>& errors) {
    bool ok = true;
    for (const auto& item : j.items()) {
        // A named reference: clang 14 lets no lambda capture a structured binding.
        const std::string& key = item.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; })) {
            errors.push_back(where + ": unknown key '" + key + "'");
            ok = false;
        }
    }
    return ok;
}

// The type is tested first because get<double> throws on a string or an object.
bool Finite(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The numbers a property's key takes: [lo, hi] of an array, or 0 for one number.
std::pair<int, int> Arity(AnimatedProperty p) {
    // The default covers rotation, alpha and fill. ReadValue deals with active and sprite before
    // it asks.
    switch (p) {
        case AnimatedProperty::Position:
        case AnimatedProperty::Scale: return {2, 3};
        case AnimatedProperty::Size: return {2, 2};
        case AnimatedProperty::Color: return {3, 4};
        default: return {0, 0};
    }
}

// Reads one key's value in the form its property calls for. On failure it adds one error and
// returns false, and the caller drops the key.
bool ReadValue(const Json& v, AnimatedProperty p, AnimationClip::Key& key, const std::string& where,
               std::vector<std::string>& errors) {
    if (p == AnimatedProperty::Active) {
        // The comma expression adds the error and then yields false as the result.
        if (!v.is_boolean()) return errors.push_back(where + ": 'v' must be a bool"), false;
        // Stored as a number so that it fits the common value array. Sample treats nonzero as
        // active.
        key.value[0] = v.get<bool>() ? 1.f : 0.f;
        key.count = 1;
        return true;
    }
    if (p == AnimatedProperty::Sprite) {
        // Only the form is checked here. The asset is looked up when an Animation binds the clip,
        // so a wrong name does not fail the load.
        if (!v.is_string() || v.get<std::string>().empty())
            return errors.push_back(where + ": 'v' must be an asset reference \"bundle:name\""), false;
        key.asset = v.get<std::string>();
        return true;
    }
    // A colour given as an array falls through to the number check below, with 3 or 4 entries.
    if (p == AnimatedProperty::Color && v.is_string()) {
        Color c;
        if (!Color::FromHex(v.get<std::string>().c_str(), c))
            return errors.push_back(where + ": 'v' is not a colour \"#RRGGBB(AA)\""), false;
        key.value = {c.r, c.g, c.b, c.a};
        // "#FF0000" has 7 characters and counts 3, while "#FF000080" has 9 and counts 4. Animation
        // writes alpha only when all of a curve's keys count 4.
        key.count = v.get<std::string>().size() > 7 ? 4 : 3;  // "#RRGGBB" leaves the alpha alone
        return true;
    }
    auto [lo, hi] = Arity(p);
    if (lo == 0) {
        if (!Finite(v)) return errors.push_back(where + ": 'v' must be a number"), false;
        key.value[0] = v.get<float>();
        key.count = 1;
        return true;
    }
    bool ok = v.is_array() && static_cast<int>(v.size()) >= lo && static_cast<int>(v.size()) <= hi;
    // Testing ok in the condition keeps v[i] from being read when v is not an array of the right
    // size.
    for (size_t i = 0; ok && i < v.size(); ++i) ok = Finite(v[i]);
    if (!ok) {
        errors.push_back(where + ": 'v' must be " + std::to_string(lo) + (hi != lo ? " to " + std::to_string(hi) : "") +
                         " numbers");
        return false;
    }
    // The upper bound from Arity is at most 4, which is the size of the value array.
    for (size_t i = 0; i < v.size(); ++i) key.value[i] = v[i].get<float>();
    key.count = static_cast<int>(v.size());
    return true;
}

}  // namespace

const char* AnimationClip::PropertyName(AnimatedProperty property) {
    for (const auto& [name, p] : kProperties)
        if (p == property) return name;
    return "?";
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view json, const std::string& name, std::string& error) {
    // With exceptions turned off, bad input yields a discarded value instead of a throw.
    Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "animation clip '" + name + "': not valid JSON";
        return nullptr;
    }
    return FromJson(doc, name, error);
}

// Builds a clip from a parsed document. A bad entry is recorded and skipped so that later ones are
// still checked, and a single error makes the result null. The error text is left untouched on
// success, so the returned pointer is what tells the outcome.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::ordered_json& doc, const std::string& name,
                                                       std::string& error) {
    std::vector<std::string> errors;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->kind = "animation";
    // Returns at once, since the key lookups below need an object.
    if (!doc.is_object()) {
        error = "animation clip '" + name + "': expected {\"format\": 1, ...}";
        return nullptr;
    }
    Allowed(doc, {"format", "length", "wrap", "curves", "events"}, "clip", errors);
    if (!doc.contains("format") || doc["format"] != 1) errors.push_back("'format' must be 1");
    // Latest time among the keys and events read so far. It must be complete before the length is
    // settled below.
    float latest = 0;
    if (doc.contains("wrap")) {
        const Json& w = doc["wrap"];
        if (w == "once") clip->wrap = AnimationWrap::Once;
        else if (w == "loop") clip->wrap = AnimationWrap::Loop;
        else if (w == "pingpong") clip->wrap = AnimationWrap::PingPong;
        else errors.push_back("'wrap' must be \"once\", \"loop\" or \"pingpong\"");
    }
    // Reads the time of a key or an event and raises latest with it, so both kinds count towards
    // the clip's length.
    auto readTime = [&](const Json& j, const std::string& where, float& out) {
        if (!j.contains("t") || !Finite(j["t"]) || j["t"].get<float>() < 0) {
            errors.push_back(where + ": 't' must be a number >= 0");
            return false;
        }
        out = j["t"].get<float>();
        latest = std::max(latest, out);
        return true;
    };
    if (doc.contains("curves")) {
        if (!doc["curves"].is_array()) errors.push_back("'curves' must be an array");
        // The array test is repeated in the condition so that a value of another type gives one
        // error and no passes.
        for (size_t i = 0; doc["curves"].is_array() && i < doc["curves"].size(); ++i) {
            const Json& c = doc["curves"][i];
            // Grows as more is known, so a message can read "curve 0 (Panel) alpha key 2: needs
            // 'v'".
            std::string where = "curve " + std::to_string(i);
            if (!c.is_object()) {
                errors.push_back(where + ": must be an object");
                continue;
            }
            Allowed(c, {"path", "property", "keys"}, where, errors);
            Curve curve;
            if (c.contains("path")) {
                if (c["path"].is_string()) curve.path = c["path"].get<std::string>();
                else errors.push_back(where + ": 'path' must be a string");
            }
            where += " (" + (curve.path.empty() ? std::string("itself") : curve.path) + ")";
            // Stays null when the key is absent, which the message then shows as "(none)".
            const Json* property = c.contains("property") ? &c["property"] : nullptr;
            auto known = std::find_if(std::begin(kProperties), std::end(kProperties), [&](const auto& entry) {
                return property && property->is_string() && *property == entry.first;
            });
            if (known == std::end(kProperties)) {
                errors.push_back(where + ": unknown property " + (property ? property->dump() : std::string("(none)")));
                continue;
            }
            curve.property = known->second;
            where += " " + std::string(known->first);
            // Refusing empty curves means KeyAt finds a key on each curve of a loaded clip, and
            // Sample uses that key without a null check.
            if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) {
                errors.push_back(where + ": 'keys' must be a non-empty array");
                continue;
            }
            for (size_t k = 0; k < c["keys"].size(); ++k) {
                const Json& kj = c["keys"][k];
                std::string kw = where + " key " + std::to_string(k);
                if (!kj.is_object()) {
                    errors.push_back(kw + ": must be an object");
                    continue;
                }
                Allowed(kj, {"t", "v", "ease"}, kw, errors);
                Key key;
                if (!readTime(kj, kw, key.time)) continue;
                if (!kj.contains("v")) {
                    errors.push_back(kw + ": needs 'v'");
                    continue;
                }
                if (!ReadValue(kj["v"], curve.property, key, kw, errors)) continue;
                // An ease shapes the stretch that arrives at its key, not the one that leaves it,
                // so on a curve's first key it has no effect.
                if (kj.contains("ease")) {
                    auto ease = std::find_if(std::begin(kEases), std::end(kEases), [&](const auto& e) {
                        return kj["ease"].is_string() && kj["ease"] == e.first;
                    });
                    if (ease == std::end(kEases)) errors.push_back(kw + ": unknown ease " + kj["ease"].dump());
                    else if (curve.stepped()) errors.push_back(kw + ": a " + known->first + " key takes no ease");
                    else key.ease = ease->second;
                }
                // Equal times are allowed and make a jump. With value 0 and then 5, both at 1 s,
                // the curve runs towards 0 and reads 5 from 1 s on.
                if (!curve.keys.empty() && key.time < curve.keys.back().time)
                    errors.push_back(kw + ": keys must be in time order");
                curve.keys.push_back(std::move(key));
            }
            clip->curves.push_back(std::move(curve));
        }
    }
    if (doc.contains("events")) {
        if (!doc["events"].is_array()) errors.push_back("'events' must be an array");
        for (size_t i = 0; doc["events"].is_array() && i < doc["events"].size(); ++i) {
            const Json& e = doc["events"][i];
            std::string where = "event " + std::to_string(i);
            if (!e.is_object()) {
                errors.push_back(where + ": must be an object");
                continue;
            }
            Allowed(e, {"t", "method", "arg"}, where, errors);
            Event event;
            if (!readTime(e, where, event.time)) continue;
            if (!e.contains("method") || !e["method"].is_string() || e["method"].get<std::string>().empty()) {
                errors.push_back(where + ": needs a 'method' name");
                continue;
            }
            event.method = e["method"].get<std::string>();
            if (e.contains("arg")) {
                const Json& a = e["arg"];
                // The way the number is written picks the argument's kind: 3 is an int and 3.0 a
                // float. 3000000000 does not fit an int and is an error, not a float.
                if (a.is_number_integer() && a.get<int64_t>() >= INT32_MIN && a.get<int64_t>() <= INT32_MAX)
                    event.arg = a.get<int>();
                else if (a.is_number_float() && Finite(a))
                    event.arg = a.get<float>();
                else if (a.is_string())
                    event.arg = a.get<std::string>();
                else
                    errors.push_back(where + ": 'arg' must be an int, a number or a string");
            }
            clip->events.push_back(std::move(event));
        }
        // Unlike keys, events may be written in any order. The stable sort keeps events at the
        // same time in file order, and backward play sends those in reverse.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    clip->length = latest;
    // A longer length adds a hold: with the last key at 1.5 and a length of 2, the final value
    // stays for half a second before a loop restarts. A shorter one is refused, as playback would
    // not reach what lies beyond it.
    if (doc.contains("length")) {
        if (!Finite(doc["length"]) || doc["length"].get<float>() < 0)
            errors.push_back("'length' must be a number >= 0");
        else if (doc["length"].get<float>() < latest)
            errors.push_back("'length' is shorter than the last key or event (" + std::to_string(latest) + " s)");
        else
            clip->length = doc["length"].get<float>();
    }
    if (!errors.empty()) {
        error.clear();
        // With 23 errors the text has 20 lines followed by "... and 3 more".
        for (size_t i = 0; i < errors.size() && i < kMaxErrors; ++i)
            error += (i ? "\n" : "") + ("animation clip '" + name + "': " + errors[i]);
        if (errors.size() > kMaxErrors) error += "\n... and " + std::to_string(errors.size() - kMaxErrors) + " more";
        return nullptr;
    }
    clip->data = doc;
    return clip;
}

// The keys must be in time order for the binary search. The result points into the curve's own
// list, so it lasts only until that list changes, and Sample subtracts the list's start from it to
// get an index.
const AnimationClip::Key* AnimationClip::KeyAt(const Curve& curve, float t) {
    if (curve.keys.empty()) return nullptr;
    // The last key at or before t; before the first key, the first.
    auto after = std::upper_bound(curve.keys.begin(), curve.keys.end(), t,
                                  [](float time, const Key& k) { return time < k.time; });
    // With keys at 0, 1 and 2, time 1 finds the key at 2 as the first one after it and returns the
    // key at 1. Time -0.5 finds the first key and returns that.
    return after == curve.keys.begin() ? &curve.keys.front() : &*(after - 1);
}

std::array<float, 4> AnimationClip::ValueAt(const Curve& curve, float t) {
    const Key* at = KeyAt(curve, t);
    if (!at) return {};
    // Besides holding stepped curves and times before the first key, this returns on the last key,
    // so the read of the following key stays inside the list.
    if (curve.stepped() || at == &curve.keys.back() || t <= at->time) return at->value;
    const Key& next = *(at + 1);
    float span = next.time - at->time;
    // From 10 at 1 s to 20 at 3 s with a linear ease, time 1.5 gives 0.5 / 2 = 0.25 and a value of
    // 12.5.
    float u = span > 0 ? Easing::Evaluate(next.ease, (t - at->time) / span) : 1.f;
    std::array<float, 4> out{};
    // The four slots are blended whatever the key's count, and Sample picks the ones its property
    // uses.
    for (size_t i = 0; i < 4; ++i) out[i] = at->value[i] + (next.value[i] - at->value[i]) * u;
    return out;
}

}  // namespace engine
