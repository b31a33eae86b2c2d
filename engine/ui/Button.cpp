/*
 * Keeps two flags, pressed and interactable, and turns them into a tint on the target graphic.
 * Pointer events and SetInteractable change a flag first and then call ApplyTint, which reads the
 * flags through currentTint. ApplyTint kills the running fade before it writes or starts another,
 * so two fades never compete for the same tint.
 */
#include "engine/ui/Button.h"

#include "engine/tween/Tweens.h"

namespace engine {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(true); }

void Button::OnDisable() {
    // OnEnable tints from this flag, so a button disabled in mid-press would otherwise come back
    // looking pressed.
    m_pressed = false;
    m_fade.Kill();
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->tint = Color::white();
}

void Button::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) m_pressed = false;
    ApplyTint();
}

Color Button::currentTint() const {
    // Disabled wins over pressed.
    Color c = !m_interactable ? colors.disabledColor : m_pressed ? colors.pressedColor : colors.normalColor;
    float m = colors.colorMultiplier;
    // Alpha is scaled too: a multiplier of 0.5 turns opaque white into {0.5, 0.5, 0.5, 0.5}.
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Button::ApplyTint(bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    m_fade.Kill();
    Color to = currentTint();
    if (instant || colors.fadeDuration <= 0 || !isActiveAndEnabled()) {
        g->tint = to;
        return;
    }
    // The fade belongs to the button; the graphic may live elsewhere and go first.
    Ref<Graphic> graphic(g);
    m_fade = Tweens::To<Color>(
                 this, [graphic] { return graphic ? graphic->tint : Color::white(); },
                 [graphic](Color c) {
                     if (graphic) graphic->tint = c;
                 },
                 to, colors.fadeDuration)
                 .SetEase(Ease::Linear)
                 .SetUnscaled(true);
}

void Button::OnPointerDown(PointerEventData&) {
    if (!m_interactable) return;
    m_pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    m_pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again here because the button may have been switched off between press and click.
    if (!m_interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace engine
