/*
 * Supplies the blend and the sum with which Tweener turns an eased fraction into a value and a
 * relative offset into an end value; the primary template is only declared, so tweening a type
 * without a specialization fails to compile.
 */
#pragma once
#include "engine/core/Math.h"

namespace engine {

// How a tweened value type blends and adds. Unclamped: back and elastic eases overshoot.
template <class T>
struct TweenMath;

template <>
struct TweenMath<float> {
    // From 0 to 10 an overshooting t of 1.1 gives 11.
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
};

template <>
struct TweenMath<Vector2> {
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
};

template <>
struct TweenMath<Vector3> {
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
};

template <>
struct TweenMath<Color> {
    static Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};

}  // namespace engine
