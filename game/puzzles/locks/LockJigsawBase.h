#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/puzzles/locks/JigsawPart.h"
#include "game/puzzles/locks/LockBase.h"

class Window_Bag;

// Pieces dragged onto their targets; optionally each must first be placed from the bag, the item
// named m_PartName + n (from 1) being piece n.
class LockJigsawBase : public LockBase {
public:
    std::vector<engine::Ref<JigsawPart>> m_Parts;
    std::string m_PartName;
    bool m_NeedSetAll = false;
    engine::Ref<Window_Bag> m_Bag;  // run time

    void Init(const std::vector<std::string>& paramters) override;
    // Places the selected bag item as its piece.
    void Btn_SetPart();
    // Opens once every piece is complete.
    void ChargeCorrect();

    static void Reflect(engine::TypeBuilder<LockJigsawBase>& t);
};
