#pragma once
#include "engine/core/Component.h"
#include "engine/template/BoundEvent.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

template <class C>
class TypeBuilder;

// A tap target: calls onClick (template bindings, then listeners added in code) on a tap while
// interactable, and tints its target graphic for the normal, pressed and disabled states (fading
// over colors.fadeDuration on real time; at once when it is 0 or the button is not active).
class Button : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // Fades run as tweens: the frame loop need not visit buttons.
    Button() { m_frameCalls = false; }

    enum class Transition { None = 0, ColorTint = 1 };
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
        Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
        Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;
        static void Reflect(TypeBuilder<ColorBlock>& t);
    };

    BoundEvent onClick;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic on the button's object unless set.
    Ref<Graphic> targetGraphic;

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    bool isPressed() const { return m_pressed; }
    // The colour the transition gives the target graphic now.
    Color currentTint() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyTint(bool instant = false);
    bool m_interactable = true;
    Tween m_fade;
    bool m_pressed = false;
};

}  // namespace engine
