/*
 * Drives one slot of the bag through its states: empty, holding an item with the icon still
 * hidden, icon shown, and selected. Window_Bag calls Init once, then Clear, and later Refresh and
 * ShowIcon as items come in. A tap goes back to the bag through SelectItem, and the bag decides
 * whether Select or UnSelect follows.
 */
#include "game/windows/BagItem.h"

#include "game/flow/SoundManager.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(BagItem, engine::Behaviour)

namespace {
constexpr float kSelectedScale = 1.25f;
}

void BagItem::Reflect(engine::TypeBuilder<BagItem>& t) {
    t.Field("m_Trigger", &BagItem::m_Trigger)
        .Field("m_Icon", &BagItem::m_Icon)
        .Field("m_Select", &BagItem::m_Select)
        .Method("Btn_ItemClick", &BagItem::Btn_ItemClick);
}

void BagItem::Init(Window_Bag* bag) {
    m_Bag = bag;
    if (m_Icon) {
        m_IconTrans = engine::RectTransform::Of(m_Icon->gameObject());
        m_OutLine = m_Icon->gameObject()->GetComponent<engine::Outline>();
    }
}

void BagItem::Refresh(std::shared_ptr<ItemInfo> info) {
    // The argument is moved from here, so the lines below have to read m_Info.
    m_Info = std::move(info);
    // The icon is given its sprite but is not enabled, so a slot that was cleared before stays
    // blank until ShowIcon.
    if (m_Icon) m_Icon->sprite = m_Info ? m_Info->m_Sprite : nullptr;
    if (m_Trigger) m_Trigger->raycastTarget = true;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void BagItem::ShowIcon() {
    if (m_Icon) m_Icon->SetEnabled(true);
}

void BagItem::Clear() {
    m_Info.reset();
    if (m_Icon) {
        m_Icon->SetEnabled(false);
        m_Icon->sprite = nullptr;
    }
    if (m_Trigger) m_Trigger->raycastTarget = false;
}

void BagItem::Select() {
    if (m_OutLine) m_OutLine->SetEnabled(true);
    if (m_Select) m_Select->SetEnabled(true);
    if (m_IconTrans) m_IconTrans->SetLocalScale({kSelectedScale, kSelectedScale, 1});
    // The caption is looked up by item name, which doubles as the text id.
    if (m_Info && *UIRoot::Instance) (*UIRoot::Instance)->ShowTop(m_Info->m_ItemName);
}

void BagItem::UnSelect() {
    if (m_OutLine) m_OutLine->SetEnabled(false);
    if (m_Select) m_Select->SetEnabled(false);
    if (m_IconTrans) m_IconTrans->SetLocalScale({1, 1, 1});
}

void BagItem::Btn_ItemClick() {
    SoundManager::PlayButton();
    if (m_Info && m_Bag) m_Bag->SelectItem(this);
}
