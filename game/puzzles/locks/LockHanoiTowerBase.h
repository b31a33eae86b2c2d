#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/locks/HanoiTowerPart.h"
#include "game/puzzles/locks/LockBase.h"
#include "game/puzzles/locks/LockHaoiTowerInfo.h"

// Discs dragged between columns until every column holds its key stack. Any disc may go on any.
class LockHanoiTowerBase : public LockBase {
public:
    std::vector<LockHaoiTowerInfo> m_Infos;  // the columns, left to right on the screen
    std::vector<engine::Ref<HanoiTowerPart>> m_Parts;  // disc n is m_Parts[n]
    engine::Ref<engine::RectTransform> m_Trans;  // run time

    void OpenInit() override;
    void CloseInit() override;
    void LockOpen() override;
    // A disc was dropped: it moves onto the column whose drop zone holds it, if any.
    void ChargeMove(HanoiTowerPart* Item);
    void ChargeCorrect();
    // Recomputes every column's drop zone from where the column stands now.
    void CalculateZones();

    static void Reflect(engine::TypeBuilder<LockHanoiTowerBase>& t);
};
