#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "game/puzzles/DragBase.h"

class LockHanoiTowerBase;

// A disc of the Hanoi tower: dragged out of its column's layout and dropped on a column.
class HanoiTowerPart : public DragBase {
public:
    int m_ColIndex = 0;  // the column the disc is in; the template gives the start
    int m_Key = 0;       // the disc's number, its index in the lock's m_Parts
    engine::Ref<engine::LayoutElement> m_LayoutElement;  // run time
    engine::Ref<LockHanoiTowerBase> m_Lock;
    engine::Ref<engine::Image> m_Trigger;  // run time: takes drags or not

    void Init() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    static void Reflect(engine::TypeBuilder<HanoiTowerPart>& t);
};
