#include "game/puzzles/locks/LockClickBase.h"

#include "engine/ui/UiTweens.h"
#include "game/puzzles/locks/KeySequence.h"

ENGINE_REGISTER_TYPE(LockClickBase, LockBase)

void LockClickBase::Reflect(engine::TypeBuilder<LockClickBase>& t) { t.Field("m_Key", &LockClickBase::m_Key); }

void LockClickBase::Btn_TriggerClick(int index) {
    m_MyKey += std::to_string(index);
    m_MyIndexes.push_back(index);
    // Compared as numbers: from ten triggers on, "1","2" and "12" are different sequences.
    const std::vector<int> key = KeySequence::Parse(m_Key);
    if (m_MyIndexes.size() < key.size()) return;
    if (m_MyIndexes == key) {
        LockOpen();
        return;
    }
    m_MyKey.clear();
    m_MyIndexes.clear();
    Blink();
}

void LockClickBase::Blink() {
    engine::Ref<LockClickBase> self(this);
    for (const auto& ref : m_Triggers) {
        engine::Image* trigger = ref.get();
        if (!trigger) continue;
        trigger->raycastTarget = false;
        engine::Ref<engine::Image> image(trigger);
        // To black and back, twice: four legs of 0.1 s ending at the colour it had.
        engine::TweenColor(trigger, engine::Color{0, 0, 0, 1}, 0.1)
            .SetLoops(4, engine::LoopType::Yoyo)
            .OnComplete([self, image] {
                // A skip paid during the blink leaves the triggers off.
                if (image && self && !self->m_LockOpend) image->raycastTarget = true;
            });
    }
}
