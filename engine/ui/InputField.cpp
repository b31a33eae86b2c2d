/*
 * Runs the editing of text fields, with at most one field focused per run. Activation ends the
 * previous field's edit, hooks the player's input phase and stores the field in g_focused. From
 * then on the static hook first takes the typed text and then checks whether Return or a press
 * outside ends the edit. Deactivation clears the focus before it redraws and reports the text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/input/Input.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_TYPE_AS(engine::InputField, engine::Behaviour, "InputField")

namespace engine {

namespace {
// The player whose input phase ends edits, and the focused field: both per run.
PerRun<Player*> g_hooked{nullptr};
PerRun<InputField*> g_focused{nullptr};

// Skips UTF-8 continuation bytes (10xxxxxx), so "é", two bytes long, counts as one.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Pops bytes until a lead or ASCII byte has gone, so Backspace never leaves half a character.
void DropLastCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

// Control characters never enter a single-line field.
std::string Printable(const std::string& typed) {
    std::string out;
    for (unsigned char c : typed)
        if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<char>(c));
    return out;
}
}  // namespace

void InputField::Reflect(TypeBuilder<InputField>& t) {
    t.Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable);
}

bool InputField::isFocused() const { return *g_focused == this; }

void InputField::SetText(const std::string& text) {
    m_text = text;
    Refresh();
}

void InputField::Refresh() {
    // The caret goes into the shown copy and stays out of m_text.
    if (Text* shown = textComponent.get()) shown->text = isFocused() ? m_text + "|" : m_text;
    if (Graphic* hint = placeholder.get()) hint->gameObject()->SetActive(m_text.empty() && !isFocused());
}

void InputField::ActivateInputField() {
    if (!interactable || isFocused()) return;
    // The previous field's onEndEdit runs here, while this field is not focused yet.
    if (InputField* previous = *g_focused) previous->DeactivateInputField();
    Input::inputString();  // the input queue joins the frame now, so the first typed frame is taken
    Player* player = Player::Current();
    // One hook per player is enough, because the callback looks up the focused field each time it
    // runs.
    if (player && *g_hooked != player) {
        *g_hooked = player;
        player->AddHook(FramePhase::Input, hook_order::kInputFieldEndEdit, &InputField::EndEditOnPressElsewhere);
    }
    *g_focused = this;
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    *g_focused = nullptr;
    // Focus is already cleared, so the caret disappears, and an onEndEdit handler that deactivates
    // this field again returns at the guard.
    Refresh();
    onEndEdit.Invoke(m_text);
}

void InputField::TakeTyping() {
    bool changed = false;
    if (Input::GetKeyDown(KeyCode::Backspace) && !m_text.empty()) {
        DropLastCodePoint(m_text);
        changed = true;
    }
    for (unsigned char c : Printable(Input::inputString())) {
        // The limit is tested at the first byte of a character, so the remaining bytes of an
        // accepted one still go in.
        if (characterLimit > 0 && (c & 0xC0) != 0x80 && CodePoints(m_text) >= static_cast<size_t>(characterLimit)) break;
        m_text.push_back(static_cast<char>(c));
        changed = true;
    }
    // A cut-off multi-byte character is dropped whole.
    if (!m_text.empty() && (static_cast<unsigned char>(m_text.back()) & 0x80)) {
        size_t lead = m_text.size() - 1;
        while (lead > 0 && (static_cast<unsigned char>(m_text[lead]) & 0xC0) == 0x80) --lead;
        unsigned char c = static_cast<unsigned char>(m_text[lead]);
        // The lead byte tells the full length: E2 82 needs three bytes but has two, so both are
        // removed.
        size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (m_text.size() - lead < need) m_text.resize(lead);
    }
    if (changed) {
        Refresh();
        onValueChanged.Invoke(m_text);
    }
}

void InputField::EndEditOnPressElsewhere() {
    InputField* field = *g_focused;
    if (!field) return;
    field->TakeTyping();
    // An onValueChanged handler may have ended the edit or moved the focus; the old pointer is
    // then compared but not used.
    if (*g_focused != field) return;
    if (Input::GetKeyDown(KeyCode::Return)) {
        field->DeactivateInputField();
        return;
    }
    if (!Input::GetMouseButtonDown(0)) return;
    auto* rect = field->gameObject()->GetComponent<RectTransform>();
    // A field without a box treats a press anywhere as outside.
    if (!rect || !rect->ContainsScreenPoint(Input::mousePosition())) field->DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnEnable() { Refresh(); }

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::OnDestroy() {
    // Clears the pointer without an event, so the hook cannot reach a destroyed field.
    if (*g_focused == this) *g_focused = nullptr;
}

}  // namespace engine
