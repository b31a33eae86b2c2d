#pragma once
#include "engine/tween/Tweener.h"

namespace engine {

enum class RotateMode {
    Fast,           // the shortest way to the angle, never more than half a turn
    FastBeyond360,  // exactly the angles given: -360 from 0 is one full turn
};

// An angle in degrees.
class RotationTweener : public Tweener<float> {
public:
    RotationTweener(Getter getter, Setter setter, float endAngle, double seconds, RotateMode mode)
        : Tweener<float>(std::move(getter), std::move(setter), endAngle, seconds), m_mode(mode) {}

protected:
    void AfterStartup() override;

private:
    RotateMode m_mode;
};

}  // namespace engine
