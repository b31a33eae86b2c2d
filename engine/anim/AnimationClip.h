#pragma once
// A keyframe animation clip: values of nodes' properties keyed by time, and events that call a
// registered method by name. Clips are data in bundles ("X.anim.json", data kind "animation"):
//
//   {"format": 1,
//    "length": 2.5,                 // seconds, >= 0 (default: the time of the last key or event)
//    "wrap": "once",                // "once" (default), "loop" or "pingpong"
//    "curves": [
//      {"path": "Door",             // node below the animated object, names joined by "/"; "" is itself
//       "property": "position",     // see below
//       "keys": [{"t": 0, "v": [0, 0]},
//                {"t": 1, "v": [120, 0], "ease": "OutQuad"}]},   // ease from the previous key to this one
//      {"path": "Door/Glow", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]},
//      {"path": "Icon", "property": "sprite", "keys": [{"t": 0, "v": "textures:Frame1"}, {"t": 0.2, "v": "textures:Frame2"}]}
//    ],
//    "events": [{"t": 2.5, "method": "Anim1"},                   // void Anim1()
//               {"t": 1, "method": "Say", "arg": "hello"}]}      // an int, a number with a fraction, or a string
//
// Properties and their values: "position" [x, y] or [x, y, z] (a UI box's anchored position, else
// the local position), "rotation" degrees about z, "scale" [x, y] or [x, y, z], "size" [w, h] of a
// UI box, "alpha" and "color" ([r, g, b(, a)] in 0..1 or "#RRGGBB(AA)") of the node's graphic,
// "fill" (0..1) of its image (a colour curve sets the alpha only when every key gives it); these blend between keys, linear unless a key names an ease (the
// tween eases: "Linear", "InQuad", "OutBack", ...). "sprite" (an asset reference, as in templates)
// and "active" (a bool) hold each key's value until the next key.
// Keys are in time order within [0, length]. Events call the method on every enabled component
// of the animated object that declares it (TypeRegistry); an unknown method is a content error.
// Unknown keys, properties, eases and malformed values are errors: the clip does not load.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/template/MethodArg.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class AnimationWrap { Once, Loop, PingPong };

enum class AnimatedProperty { Position, Rotation, Scale, Size, Alpha, Color, Fill, Sprite, Active };

class AnimationClip : public DataAsset {
public:
    struct Key {
        float time = 0;
        std::array<float, 4> value{};  // the numbers; active: 1 or 0
        int count = 0;                 // how many numbers were given
        std::string asset;             // sprite: the reference
        Ease ease = Ease::Linear;      // from the previous key to this one
    };
    struct Curve {
        std::string path;
        AnimatedProperty property = AnimatedProperty::Position;
        std::vector<Key> keys;
        bool stepped() const { return property == AnimatedProperty::Sprite || property == AnimatedProperty::Active; }
    };
    struct Event {
        float time = 0;
        std::string method;
        MethodArg arg;
    };

    float length = 0;
    AnimationWrap wrap = AnimationWrap::Once;
    std::vector<Curve> curves;
    std::vector<Event> events;  // in time order

    const char* typeName() const override { return "AnimationClip"; }

    static std::shared_ptr<AnimationClip> Parse(std::string_view json, const std::string& name, std::string& error);
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::ordered_json& document, const std::string& name,
                                                   std::string& error);

    // The curve's value at time t (numbers blended between keys, or the key in force); null keys
    // give a default key. For stepped curves, the key in force.
    static const Key* KeyAt(const Curve& curve, float t);
    static std::array<float, 4> ValueAt(const Curve& curve, float t);

    static const char* PropertyName(AnimatedProperty property);
};

}  // namespace engine
