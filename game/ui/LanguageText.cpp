/*
 * Writes the text for m_LanguageKey at start, on enabling and when the RefreshLanguage
 * notification arrives.
 */
#include "game/ui/LanguageText.h"

#include "foundation/core/NotificationCenter.h"
#include "game/flow/LanguageManager.h"

ENGINE_REGISTER_TYPE(LanguageText, engine::Behaviour)

void LanguageText::Reflect(engine::TypeBuilder<LanguageText>& t) { t.Field("m_LanguageKey", &LanguageText::m_LanguageKey); }

void LanguageText::Start() {
    Kestrel::SDK::NotificationCenter::Instance().addObserver([this](const std::any&) { Refresh(); }, this,
                                                             Kestrel::SDK::NotificationName::RefreshLanguage);
    m_Text = GetComponent<engine::Text>();
    Refresh();
}

// Can run before Start has found m_Text; the check in Refresh then makes this call do nothing.
void LanguageText::OnEnable() { Refresh(); }

// The observer's lambda holds this, so it must not outlive the object.
void LanguageText::OnDestroy() { Kestrel::SDK::NotificationCenter::Instance().RemoveObserver(this); }

void LanguageText::Refresh() {
    if (m_Text) m_Text->text = LanguageManager::Instance()->GetText(m_LanguageKey);
}
