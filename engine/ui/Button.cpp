#include "engine/ui/Button.h"

namespace engine {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
    m_pressed = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->tint = Color::white();
}

void Button::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) m_pressed = false;
    ApplyTint();
}

Color Button::currentTint() const {
    Color c = !m_interactable ? colors.disabledColor : m_pressed ? colors.pressedColor : colors.normalColor;
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Button::ApplyTint() {
    if (transition != Transition::ColorTint) return;
    if (Graphic* g = targetGraphic.get()) g->tint = currentTint();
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
    if (!m_interactable || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace engine
