/*
 * Carries out a one-way operation on a tap: charge the needed item, hand out the listed items,
 * save the flag, then change the images and run the chapter action. With a delay, the last two
 * wait in a coroutine while the earlier steps have already happened. Init restores the final
 * images when the value is already 1.
 */
#include "game/puzzles/operations/GetOrSetItem.h"

#include "foundation/core/CoroutineManager.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/MissionBase.h"
#include "game/missions/MissionManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(GetOrSetItem, OperationBase)

void GetOrSetItem::Reflect(engine::TypeBuilder<GetOrSetItem>& t) {
    t.Field("m_HideImages", &GetOrSetItem::m_HideImages)
        .Field("m_ShowImages", &GetOrSetItem::m_ShowImages)
        .Field("m_VisiableImages", &GetOrSetItem::m_VisiableImages)
        .Field("m_InVisiableImages", &GetOrSetItem::m_InVisiableImages)
        .Field("m_RayCastTrueImages", &GetOrSetItem::m_RayCastTrueImages)
        .Field("m_RayCastFalseImages", &GetOrSetItem::m_RayCastFalseImages)
        .Field("m_GetItemName", &GetOrSetItem::m_GetItemName)
        .Field("m_DelayStart", &GetOrSetItem::m_DelayStart);
}

void GetOrSetItem::Init() {
    if (m_Value() == 1)
        ImageLists::Apply(ImageLists::Column::Restore, m_HideImages, m_ShowImages, m_VisiableImages,
                          m_InVisiableImages, m_RayCastTrueImages, m_RayCastFalseImages);
}

void GetOrSetItem::OnPointerClick(engine::PointerEventData&) { Click(); }

void GetOrSetItem::Forward() {
    ImageLists::Apply(ImageLists::Column::Forward, m_HideImages, m_ShowImages, m_VisiableImages, m_InVisiableImages,
                      m_RayCastTrueImages, m_RayCastFalseImages);
}

void GetOrSetItem::Click() {
    // A second tap during the delay would give the items again.
    if (m_Pending) return;
    // The charge comes before any gift or save, so a tap that cannot pay changes nothing here.
    if (!ChargeItem()) return;
    if (Window_Bag* bag = Bag())
        for (const std::string& name : m_GetItemName) bag->GetItem(GameDataManager::GetItemInfo(name), true, true);
    // Saved at the tap rather than after the delay, so the flag does not depend on the coroutine
    // running.
    GameDataManager::SaveOperationData(m_OperationName);
    if (m_DelayStart <= 0) {
        Forward();
        CallMissionAction(m_OperationName);
        return;
    }
    MissionManager* missions = MissionManager::Instance();
    engine::Ref<MissionBase> mission = missions ? missions->m_MissionNow : engine::Ref<MissionBase>();
    // The callback may outlive this object, so it holds references it can test instead of using a
    // bare this.
    engine::Ref<GetOrSetItem> self(this);
    m_Pending = true;
    CoroutineManager::Instance()->DelayStart(m_DelayStart, [self, mission] {
        if (!self) return;
        self->m_Pending = false;
        self->Forward();
        // The action belongs to the chapter of the tap; a chapter since destroyed is skipped.
        if (mission) MissionBase::CallAction(mission.get(), self->m_OperationName);
    });
    // Only the delayed path runs the "Pre" action, at the start of the wait; the plain action
    // follows when it ends.
    CallMissionAction("Pre" + m_OperationName);
}
