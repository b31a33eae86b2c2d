/*
 * Restores a piece from saved data, saves where it is dropped and tests the drop against its
 * target. Init must run first, since it builds m_KeyName, the prefix of the keys used here. A drop
 * that passes the test marks the piece complete and then lets the lock check whether its other
 * pieces are done too.
 */
#include "game/puzzles/locks/JigsawPart.h"

#include <charconv>
#include <cmath>

#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/puzzles/locks/LockJigsawBase.h"
#include "game/ui/Extension.h"

ENGINE_REGISTER_TYPE(JigsawPart, DragBase)

void JigsawPart::Reflect(engine::TypeBuilder<JigsawPart>& t) {
    t.Field("m_Controller", &JigsawPart::m_Controller).Field("m_RegionPos", &JigsawPart::m_RegionPos)
        .Field("m_MistakeValue", &JigsawPart::m_MistakeValue);
}

std::string JigsawPart::FloatText(float value) {
    char buf[32];
    // The result does not depend on the locale: 123.456789 becomes 123.4568, with a point.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

float JigsawPart::SavedFloat(const std::string& key, float fallback) {
    // The float form of GetMissionData takes any whole number text, "inf" and "nan" included.
    const float v = GameDataManager::GetMissionData(key, fallback);
    return std::isfinite(v) ? v : fallback;
}

void JigsawPart::Init() {
    DragBase::Init();
    m_Trigger = GetComponent<engine::Image>();
    LockJigsawBase* lock = m_Controller.get();
    m_KeyName = (lock ? lock->gameObject()->name() : std::string()) + gameObject()->name();
    engine::RectTransform* rt = m_trans.get();
    if (GameDataManager::GetOpreationData(m_KeyName + "Complete")) {
        if (m_Trigger) Extension::Visiable(m_Trigger.get(), false);
        m_Complete = true;
        // The drop position was saved before the snap: a complete piece belongs on its target.
        if (rt) rt->SetAnchoredPosition(m_RegionPos);
        return;
    }
    // Until such a piece has been set from the bag, it stays as the template has it and no saved
    // position is applied.
    if (lock && lock->m_NeedSetAll && !GameDataManager::GetOpreationData("Set" + m_KeyName)) return;
    if (m_Trigger) Extension::Visiable(m_Trigger.get(), true);
    if (!rt) return;
    const engine::Vector2 at = rt->anchoredPosition();
    // Each axis falls back on its own to where the piece stands now.
    rt->SetAnchoredPosition({SavedFloat(m_KeyName + "PosX", at.x), SavedFloat(m_KeyName + "PosY", at.y)});
}

void JigsawPart::OnDrag(engine::PointerEventData& eventData) {
    DragBase::OnDrag(eventData);
    gameObject()->SetAsLastSibling();
}

void JigsawPart::OnEndDrag(engine::PointerEventData& eventData) {
    DragBase::OnEndDrag(eventData);
    engine::RectTransform* rt = m_trans.get();
    if (!rt || m_Complete) return;
    const engine::Vector2 at = rt->anchoredPosition();
    // Saved before the snap test, so a piece dropped off its target is found there next time.
    GameDataManager::SaveMissionData(m_KeyName + "PosX", FloatText(at.x));
    GameDataManager::SaveMissionData(m_KeyName + "PosY", FloatText(at.y));
    if (ChargeCorrect())
        if (LockJigsawBase* lock = m_Controller.get()) lock->ChargeCorrect();
}

bool JigsawPart::ChargeCorrect() {
    engine::RectTransform* rt = m_trans.get();
    if (!rt) return false;
    const engine::Vector2 at = rt->anchoredPosition();
    // The limits are inclusive: with a target x of 100 and a tolerance of 10, 110 passes and 110.5
    // fails.
    if (std::fabs(at.x - m_RegionPos.x) > m_MistakeValue || std::fabs(at.y - m_RegionPos.y) > m_MistakeValue) return false;
    GameDataManager::SaveOperationData(m_KeyName + "Complete");
    if (m_Trigger) m_Trigger->raycastTarget = false;
    engine::TweenAnchorPos(rt, m_RegionPos, 0.1);
    // Set without waiting for the tween, as the lock reads it right after this returns.
    m_Complete = true;
    return true;
}
