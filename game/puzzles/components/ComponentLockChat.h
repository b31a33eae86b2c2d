#pragma once
#include <string>

#include "engine/core/Object.h"
#include "game/puzzles/locks/LockBase.h"

// Starts a chat once its lock is open, while the lock's pop-up is shown.
class ComponentLockChat : public engine::Behaviour {
public:
    engine::Ref<LockBase> m_Lock;
    std::string m_ParagraphId;

    void OnEnable() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<ComponentLockChat>& t);

private:
    bool LockOpend() const { return m_Lock && m_Lock->m_LockOpend; }
};
