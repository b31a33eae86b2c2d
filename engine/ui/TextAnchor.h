#pragma once

namespace engine {

// Where content sits in a box: rows upper/middle/lower, columns left/center/right.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// 0, 0.5 or 1 along x (axis 0) or down from the top (axis 1).
inline float AnchorFraction(TextAnchor anchor, int axis) {
    int v = static_cast<int>(anchor);
    return (axis == 0 ? v % 3 : v / 3) * 0.5f;
}

}  // namespace engine
