#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/locks/LockBase.h"
#include "game/puzzles/locks/MazePointInfo.h"

class Window_Bag;

// A token walked through a maze by four direction buttons (triggers 0 up, 1 down, 2 left, 3 right),
// optionally placed from the bag first. Its cell is saved after every step.
class LockMazeBase : public LockBase {
public:
    engine::Ref<engine::Image> m_ItemImage;  // the token
    engine::Ref<engine::RectTransform> m_ItemTrans;  // run time
    std::vector<MazePointInfo> m_MazeInfos;  // one per cell, row by row
    int m_ColDount = 1;
    int m_FinishIndex = 0;
    int m_NowIndex = 0;  // run time
    engine::Vector2 m_RegionPos;
    engine::Vector2 m_OffsetDis;  // rows go downwards
    bool m_NeedToSet = false;
    engine::Ref<engine::Image> m_SetTrigger;
    std::string m_SetItemName;
    std::string m_SetFloatingTextId;  // empty: no message
    engine::Ref<Window_Bag> m_Bag;    // run time

    void OpenInit() override;
    void CloseInit() override;
    void Btn_TriggerClick(int index) override;
    void Btn_SetItem();

    static void Reflect(engine::TypeBuilder<LockMazeBase>& t);

private:
    engine::Vector2 CellPosition(int index) const;
    void PlaceToken(int index);
};
