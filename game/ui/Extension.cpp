/*
 * Changes the alpha of UI graphics, through a one-second tween or at once, and fills text elements
 * from the language manager. The image overloads set the touch flag first and then share FadeTo or
 * SetAlphaNow with the plain ones. A null element is skipped, and a fade on one returns an empty
 * tween.
 */
#include "game/ui/Extension.h"

#include "engine/tween/Tweens.h"
#include "game/flow/LanguageManager.h"

namespace {
engine::Tween FadeTo(engine::Graphic* g, float alpha) {
    if (!g) return {};
    // Without this, an older fade still running would go on writing the same alpha against the new
    // one.
    engine::Tweens::Complete(g);
    return engine::Tweens::To<float>(
        g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, 1.0);
}

void SetAlphaNow(engine::Graphic* g, float alpha) {
    if (!g) return;
    engine::Tweens::Complete(g);
    g->color.a = alpha;
}
}  // namespace

engine::Tween Extension::Show(engine::Graphic* graphic) { return FadeTo(graphic, 1); }
engine::Tween Extension::Hide(engine::Graphic* graphic) { return FadeTo(graphic, 0); }

engine::Tween Extension::Show(engine::Image* image, bool RaycastTarget) {
    if (image) image->raycastTarget = RaycastTarget;
    return FadeTo(image, 1);
}

engine::Tween Extension::Hide(engine::Image* image, bool RaycastTarget) {
    if (image) image->raycastTarget = RaycastTarget;
    return FadeTo(image, 0);
}

void Extension::Visiable(engine::Graphic* graphic) { SetAlphaNow(graphic, 1); }
void Extension::InVisiable(engine::Graphic* graphic) { SetAlphaNow(graphic, 0); }

void Extension::Visiable(engine::Image* image, bool RaycastTarget) {
    if (image) image->raycastTarget = RaycastTarget;
    SetAlphaNow(image, 1);
}

void Extension::InVisiable(engine::Image* image, bool RaycastTarget) {
    if (image) image->raycastTarget = RaycastTarget;
    SetAlphaNow(image, 0);
}

void Extension::SetText(engine::Text* text, TextID TextId) {
    // The enum's number in decimal is the lookup key: an id of value 12 asks for "12".
    SetText(text, std::to_string(static_cast<int>(TextId)));
}

void Extension::SetText(engine::Text* text, const std::string& TextId) {
    if (text) text->text = LanguageManager::Instance()->GetText(TextId);
}
