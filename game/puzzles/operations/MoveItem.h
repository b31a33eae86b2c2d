#pragma once
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/ui/EventHandlers.h"
#include "game/puzzles/operations/MoveInfo.h"
#include "game/puzzles/OperationBase.h"

// Moves scene pieces to their targets once, or back and forth when rewindable.
class MoveItem : public OperationBase, public engine::IPointerClickHandler {
public:
    std::vector<MoveInfo> m_MoveInfos;
    bool m_CanRewind = false;
    engine::Sequence m_Tweener;  // the kept sequence when rewindable

    void Init() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void Click();

    static void Reflect(engine::TypeBuilder<MoveItem>& t);

private:
    engine::Sequence BuildSequence() const;
};
