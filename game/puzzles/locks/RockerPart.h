#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/puzzles/DragBase.h"

class LockRockerBase;

// The joystick knob: dragged one cell at a time on a grid; row 0 is the top row and the cell
// number is column + m_ColCount * row.
class RockerPart : public DragBase {
public:
    engine::Ref<LockRockerBase> m_Lock;
    int m_RowCount = 3;
    int m_ColCount = 3;
    int m_OffsetDis = 100;  // between neighbouring cells
    int m_NowRowIndex = 1;  // the template values are the start cell
    int m_NowColIndex = 1;
    engine::Ref<engine::Image> m_Trigger;  // run time
    float m_MinMoveDis = 0;  // run time: the least drag that moves
    float m_MoveSpeed = 0;   // run time: units per second
    int m_DefaultRowIndex = 1;  // run time: the start cell
    int m_DefaultColIndex = 1;
    engine::Vector2 m_DefaultPos;  // run time: the start position
    engine::Vector2 m_RegionPos;   // run time: the current cell's position

    void Init() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    // The drag bounds reach only the neighbouring cells that exist.
    void CalculateMinMax();
    // Back to the start cell at once, taking drags again.
    void ResetRocker();

    static void Reflect(engine::TypeBuilder<RockerPart>& t);

private:
    void SetTakesDrags(bool takes);
};
