#pragma once

namespace engine {

// The standard Penner set, plus linear.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// What a value tween uses unless told otherwise; sequences run linear.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

class Easing {
public:
    // t in [0, 1]; 0 maps to 0 and 1 to 1 for every ease. Back and elastic overshoot in between.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
