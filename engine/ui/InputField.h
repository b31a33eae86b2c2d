#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <class C>
class TypeBuilder;

// A single-line text field. A tap focuses it; while focused it takes the frame's typed text
// (Input::inputString) and Backspace; Return, a press anywhere else, or losing its object ends
// the edit, and onEndEdit gets the committed text before any other element sees that press.
class InputField : public Behaviour, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // code points; 0 for none

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return m_text; }
    // Sets the text without an edit (no events).
    void SetText(const std::string& text);
    bool isFocused() const;
    bool interactable = true;

    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<InputField>& t);
    // Ends an edit under way when the pointer goes down outside it: runs in the input phase, so
    // the end of edit comes before the press reaches any button.
    static void EndEditOnPressElsewhere();

private:
    void Refresh();
    void TakeTyping();

    std::string m_text;
};

}  // namespace engine
