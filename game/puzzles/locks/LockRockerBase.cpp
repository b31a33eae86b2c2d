/*
 * Checks the path entered with a RockerPart knob against the key. The knob reports a cell through
 * AddMyKey after a move is accepted, and the lock answers by replacing what happens when that move
 * ends.
 */
#include "game/puzzles/locks/LockRockerBase.h"

#include "game/puzzles/locks/KeySequence.h"

ENGINE_REGISTER_TYPE(LockRockerBase, LockBase)

void LockRockerBase::Reflect(engine::TypeBuilder<LockRockerBase>& t) {
    t.Field("m_Rocker", &LockRockerBase::m_Rocker).Field("m_Key", &LockRockerBase::m_Key);
}

void LockRockerBase::CloseInit() {
    LockBase::CloseInit();
    if (RockerPart* rocker = m_Rocker.get()) {
        if (!rocker->m_Lock) rocker->m_Lock = this;
        rocker->Init();
    }
}

void LockRockerBase::OpenInit() {
    LockBase::OpenInit();
    if (RockerPart* rocker = m_Rocker.get()) {
        // Init looks up m_Trigger, so it has to run before the trigger is switched off.
        rocker->Init();
        if (rocker->m_Trigger) rocker->m_Trigger->raycastTarget = false;
    }
}

void LockRockerBase::AddMyKey(int Key, engine::Tween tween) {
    if (m_LockOpend) return;
    m_MyKey += std::to_string(Key);
    m_MyCells.push_back(Key);
    // Cells are compared as numbers: from ten cells on, "1","2" and "12" are different paths.
    const std::vector<int> key = KeySequence::Parse(m_Key);
    // A path is judged only at full length; a wrong early cell brings no reset yet.
    if (m_MyCells.size() < key.size()) return;
    if (m_MyCells == key) {
        LockOpen();
        // Dropping the completion keeps the knob from taking drags again after the solving move.
        tween.OnComplete(nullptr);
        return;
    }
    m_MyKey.clear();
    m_MyCells.clear();
    engine::Ref<RockerPart> rocker = m_Rocker;
    // This replaces the knob's own completion, so ResetRocker has to turn drags back on itself.
    tween.OnComplete([rocker] {
        if (rocker) rocker->ResetRocker();
    });
}
