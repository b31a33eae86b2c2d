/*
 * Builds tweens for UI components by handing Tweens::To or Tweens::Rotate a target, a getter, a
 * setter and an end value. The lambdas capture the raw component pointer, which must be valid
 * whenever they run; passing the same component as the target ties the tween to its life.
 * Single-axis versions read the other axes back on each write, so they change one number and leave
 * the rest to whoever else moves the node.
 */
#include "engine/ui/UiTweens.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Material.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Tween TweenAnchorPos(RectTransform* rt, Vector2 to, double seconds) {
    return Tweens::To<Vector2>(rt, [rt] { return rt->anchoredPosition(); },
                               [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, to, seconds);
}

// The setter takes y from the node at each step instead of remembering it. With the node at (10,
// 5) and a step value of 20 it writes (20, 5), and if a y tween has meanwhile moved it to 8 it
// writes (20, 8), so both axes can be tweened at once.
Tween TweenAnchorPosX(RectTransform* rt, float to, double seconds) {
    return Tweens::To<float>(rt, [rt] { return rt->anchoredPosition().x; },
                             [rt](float x) { rt->SetAnchoredPosition({x, rt->anchoredPosition().y}); }, to, seconds);
}

Tween TweenAnchorPosY(RectTransform* rt, float to, double seconds) {
    return Tweens::To<float>(rt, [rt] { return rt->anchoredPosition().y; },
                             [rt](float y) { rt->SetAnchoredPosition({rt->anchoredPosition().x, y}); }, to, seconds);
}

Tween TweenSizeDelta(RectTransform* rt, Vector2 to, double seconds) {
    return Tweens::To<Vector2>(rt, [rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, to,
                               seconds);
}

Tween TweenLocalMove(Transform* t, Vector3 to, double seconds) {
    return Tweens::To<Vector3>(t, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, to,
                               seconds);
}

Tween TweenLocalMoveY(Transform* t, float to, double seconds) {
    return Tweens::To<float>(t, [t] { return t->localPosition().y; },
                             [t](float y) {
                                 // Read afresh at each step so that x and z changes made during
                                 // the tween survive; a copy taken at the start would undo them.
                                 Vector3 p = t->localPosition();
                                 t->SetLocalPosition({p.x, y, p.z});
                             },
                             to, seconds);
}

Tween TweenMove(Transform* t, Vector3 to, double seconds) {
    return Tweens::To<Vector3>(t, [t] { return t->position(); }, [t](Vector3 v) { t->SetPosition(v); }, to, seconds);
}

Tween TweenScale(Transform* t, Vector3 to, double seconds) {
    return Tweens::To<Vector3>(t, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, to,
                               seconds);
}

// One factor for all three axes, z included: 0.5 ends at {0.5, 0.5, 0.5}.
Tween TweenScale(Transform* t, float to, double seconds) { return TweenScale(t, Vector3{to, to, to}, seconds); }

// Goes through Tweens::Rotate and not Tweens::To because the path to an angle depends on mode,
// which To has no argument for.
Tween TweenRotateZ(Transform* t, float angle, double seconds, RotateMode mode) {
    return Tweens::Rotate(t, [t] { return t->localRotationZ(); }, [t](float z) { t->SetLocalRotationZ(z); }, angle,
                          seconds, mode);
}

// Writes the whole colour, alpha included, so running it together with TweenFade on one graphic
// makes both write the alpha.
Tween TweenColor(Graphic* g, Color to, double seconds) {
    return Tweens::To<Color>(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, to, seconds);
}

Tween TweenFade(Graphic* g, float alpha, double seconds) {
    return Tweens::To<float>(g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, seconds);
}

Tween TweenFillAmount(Image* image, float to, double seconds) {
    return Tweens::To<float>(image, [image] { return image->fillAmount; },
                             [image](float v) { image->fillAmount = v; }, to, seconds);
}

Tween TweenMaterialFloat(Object* owner, std::shared_ptr<Material> material, std::string property, float to,
                         double seconds) {
    // Without a material there is nothing to read or write, so the caller gets a default Tween and
    // no tween is started.
    if (!material) return Tween();
    // The getter can use a raw pointer because the setter of the same tween holds the shared one.
    Material* m = material.get();
    // The setter keeps the material alive for as long as the tween can run.
    return Tweens::To<float>(owner, [m, property] { return m->GetFloat(property); },
                             [material, property](float v) { material->SetFloat(property, v); }, to, seconds);
}

}  // namespace engine
