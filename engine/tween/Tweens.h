#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/tween/RotationTweener.h"
#include "engine/tween/ShakeTweener.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace engine {

// Makes tweens. Each starts playing (from the next frame) unless paused, reads its start value
// when it first moves, and dies with its target: getters and setters are never called once the
// target is destroyed. A null target ties the tween to nothing.
//
// Typed shortcuts for components are thin functions over these, for example
//     Tween TweenAnchorPos(RectTransform* rt, Vector2 to, float seconds) {
//         return Tweens::To(rt, [rt] { return rt->anchoredPosition(); },
//                           [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, to, seconds);
//     }
class Tweens {
public:
    template <class T>
    using Getter = std::function<std::type_identity_t<T>()>;
    template <class T>
    using Setter = std::function<void(std::type_identity_t<T>)>;

    template <class T>
    static Tween To(Object* target, Getter<T> getter, Setter<T> setter, T to, double seconds) {
        auto core = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), to, seconds);
        return Register(core, target);
    }

    // From an explicit start value, whatever the value is when the tween starts.
    template <class T>
    static Tween FromTo(Object* target, Setter<T> setter, T from, T to, double seconds) {
        auto core = std::make_shared<Tweener<T>>(nullptr, std::move(setter), to, seconds);
        core->SetFrom(from);
        return Register(core, target);
    }

    // An angle in degrees; Fast takes the short way, FastBeyond360 allows full turns.
    static Tween Rotate(Object* target, Getter<float> getter, Setter<float> setter, float angle, double seconds,
                        RotateMode mode = RotateMode::Fast) {
        auto core = std::make_shared<RotationTweener>(std::move(getter), std::move(setter), angle, seconds, mode);
        return Register(core, target);
    }

    // Shakes a value about where it stands and brings it back (linear unless eased).
    static Tween Shake(Object* target, Getter<float> getter, Setter<float> setter, double seconds,
                       float strength, int vibrato = 10, float randomness = 90, bool fadeOut = true) {
        auto core = std::make_shared<ShakeTweener>(std::move(getter), std::move(setter), seconds, strength, vibrato,
                                                   randomness, fadeOut, TweenManager::NextSeed());
        return Register(core, target);
    }

    // Every tween of a target, as the manager does it.
    static int Complete(const Object* target) { return TweenManager::Complete(target); }
    static int Kill(const Object* target, bool complete = false) { return TweenManager::Kill(target, complete); }

private:
    static Tween Register(const std::shared_ptr<TweenCore>& core, Object* target) {
        core->SetTarget(target);
        TweenManager::Add(core);
        return Tween(core);
    }
};

}  // namespace engine
