/*
 * Runs a lock where tapping a trigger selects it and tapping it again deselects it. The selection
 * lives in m_MyKey, is mirrored by the trigger colours, and is compared with the key after each
 * tap.
 */
#include "game/puzzles/locks/LockSelectBase.h"

#include <algorithm>

ENGINE_REGISTER_TYPE(LockSelectBase, LockBase)

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
}  // namespace

void LockSelectBase::Reflect(engine::TypeBuilder<LockSelectBase>& t) { t.Field("m_Key", &LockSelectBase::m_Key); }

void LockSelectBase::OpenInit() {
    for (const auto& trigger : m_Triggers)
        if (trigger) trigger->color = kGrey;
    LockBase::OpenInit();
}

void LockSelectBase::Btn_TriggerClick(int index) {
    engine::Image* trigger =
        index >= 0 && static_cast<size_t>(index) < m_Triggers.size() ? m_Triggers[static_cast<size_t>(index)].get() : nullptr;
    auto at = std::find(m_MyKey.begin(), m_MyKey.end(), index);
    if (at != m_MyKey.end()) {
        m_MyKey.erase(at);
        if (trigger) trigger->color = kWhite;
    } else {
        m_MyKey.push_back(index);
        if (trigger) trigger->color = kGrey;
    }
    // Toggling keeps m_MyKey free of duplicates, so equal size plus membership means equal sets as
    // long as m_Key has none either. With key {1, 3}, selecting 3 then 1 opens the lock, while {1,
    // 2} does not.
    const bool allInKey = std::all_of(m_MyKey.begin(), m_MyKey.end(), [this](int i) {
        return std::find(m_Key.begin(), m_Key.end(), i) != m_Key.end();
    });
    if (m_MyKey.size() == m_Key.size() && allInKey) LockOpen();
}
