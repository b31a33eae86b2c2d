#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace engine {

class Graphic;
class Material;
class Image;
class RectTransform;
class Transform;

// Typed tweens of UI values. Each tween's target is the component it changes, so it dies with
// that component and Tweens::Complete / Kill on the component find it.
Tween TweenAnchorPos(RectTransform* rt, Vector2 to, double seconds);
Tween TweenAnchorPosX(RectTransform* rt, float to, double seconds);
Tween TweenAnchorPosY(RectTransform* rt, float to, double seconds);
Tween TweenSizeDelta(RectTransform* rt, Vector2 to, double seconds);
Tween TweenLocalMove(Transform* t, Vector3 to, double seconds);
Tween TweenLocalMoveY(Transform* t, float to, double seconds);
// World (screen-space) position.
Tween TweenMove(Transform* t, Vector3 to, double seconds);
Tween TweenScale(Transform* t, Vector3 to, double seconds);
Tween TweenScale(Transform* t, float to, double seconds);
// The z angle in degrees; FastBeyond360 turns through every degree given (-360 is a full turn).
Tween TweenRotateZ(Transform* t, float angle, double seconds, RotateMode mode = RotateMode::Fast);
Tween TweenColor(Graphic* g, Color to, double seconds);
// The colour's alpha only.
Tween TweenFade(Graphic* g, float alpha, double seconds);
Tween TweenFillAmount(Image* image, float to, double seconds);
// A float property of a material; the tween lives as long as owner (materials are shared assets).
Tween TweenMaterialFloat(Object* owner, std::shared_ptr<Material> material, std::string property, float to,
                         double seconds);

}  // namespace engine
