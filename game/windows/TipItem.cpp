/*
 * Fills one cover with its picture, name and price tag. The two InitTip overloads differ in the
 * tag: the one with a price shows it, the other blanks and hides it. UnLockTip hides the tag later
 * without touching the rest.
 */
#include "game/windows/TipItem.h"

#include "game/ui/Extension.h"

ENGINE_REGISTER_TYPE(TipItem, engine::Behaviour)

void TipItem::Reflect(engine::TypeBuilder<TipItem>& t) {
    t.Field("m_Image", &TipItem::m_Image)
        .Field("m_GoldBg", &TipItem::m_GoldBg)
        .Field("m_ConsumeText", &TipItem::m_ConsumeText)
        .Field("m_NameText", &TipItem::m_NameText)
        .Field("m_Button", &TipItem::m_Button);
}

void TipItem::InitTip(std::shared_ptr<engine::Sprite> sprite, const std::string& nameId) {
    // The id is stored before RefershName reads it, and it stays stored so that the name can be
    // set again later without a new InitTip.
    m_NameID = nameId;
    if (m_Image) m_Image->sprite = std::move(sprite);
    RefershName();
    if (m_ConsumeText) m_ConsumeText->text = "";
    if (m_GoldBg) m_GoldBg->SetActive(false);
    gameObject()->SetActive(true);
}

void TipItem::InitTip(std::shared_ptr<engine::Sprite> sprite, const std::string& nameId, int price) {
    m_NameID = nameId;
    if (m_Image) m_Image->sprite = std::move(sprite);
    RefershName();
    if (m_ConsumeText) m_ConsumeText->text = std::to_string(price);
    if (m_GoldBg) m_GoldBg->SetActive(true);
    gameObject()->SetActive(true);
}

void TipItem::RefershName() { Extension::SetText(m_NameText.get(), m_NameID); }

void TipItem::UnLockTip() {
    if (m_GoldBg) m_GoldBg->SetActive(false);
}
