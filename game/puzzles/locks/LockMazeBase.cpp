/*
 * Runs a maze lock in which a token steps between grid cells until it reaches m_FinishIndex.
 * CloseInit sets up play: it restores the saved cell and, if an item has to be set first, prepares
 * Btn_SetItem and the bag. Btn_TriggerClick then does the moving, and OpenInit shows the solved
 * state instead. Both set-ups go through PlaceToken, which also fills the m_ItemTrans that later
 * moves animate.
 */
#include "game/puzzles/locks/LockMazeBase.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(LockMazeBase, LockBase)

void LockMazeBase::Reflect(engine::TypeBuilder<LockMazeBase>& t) {
    t.Field("m_ItemImage", &LockMazeBase::m_ItemImage)
        .Field("m_MazeInfos", &LockMazeBase::m_MazeInfos)
        .Field("m_ColDount", &LockMazeBase::m_ColDount)
        .Field("m_FinishIndex", &LockMazeBase::m_FinishIndex)
        .Field("m_RegionPos", &LockMazeBase::m_RegionPos)
        .Field("m_OffsetDis", &LockMazeBase::m_OffsetDis)
        .Field("m_NeedToSet", &LockMazeBase::m_NeedToSet)
        .Field("m_SetTrigger", &LockMazeBase::m_SetTrigger)
        .Field("m_SetItemName", &LockMazeBase::m_SetItemName)
        .Field("m_SetFloatingTextId", &LockMazeBase::m_SetFloatingTextId)
        .Method("Btn_SetItem", &LockMazeBase::Btn_SetItem);
}

// Cells are numbered row by row, so with 3 columns index 7 is column 1, row 2: one x step right
// and two y steps down. A column count below 1 is taken as 1 to keep the division valid.
engine::Vector2 LockMazeBase::CellPosition(int index) const {
    const int cols = m_ColDount < 1 ? 1 : m_ColDount;
    const int col = index % cols, row = index / cols;
    return m_RegionPos + engine::Vector2{m_OffsetDis.x * static_cast<float>(col), -m_OffsetDis.y * static_cast<float>(row)};
}

void LockMazeBase::PlaceToken(int index) {
    m_ItemTrans = m_ItemImage ? engine::RectTransform::Of(m_ItemImage->gameObject()) : nullptr;
    if (engine::RectTransform* token = m_ItemTrans.get()) {
        // A move still running would go on writing the position, so it is finished before the
        // token is placed.
        engine::Tweens::Complete(token);
        token->SetAnchoredPosition(CellPosition(index));
    }
}

void LockMazeBase::CloseInit() {
    if (m_NeedToSet) {
        // The same flag is written by Btn_SetItem; once it is there, the token is shown and the
        // trigger stops taking clicks.
        if (GameDataManager::GetOpreationData(m_OpreationName + "SetItem")) {
            if (m_SetTrigger) m_SetTrigger->raycastTarget = false;
            Extension::Visiable(m_ItemImage.get());
        } else {
            auto* button = m_SetTrigger ? m_SetTrigger->GetComponent<engine::Button>() : nullptr;
            if (button) {
                engine::Ref<LockMazeBase> self(this);
                button->onClick.AddListener([self] {
                    if (self) self->Btn_SetItem();
                });
            }
            WindowManager* windows = WindowManager::Instance();
            m_Bag = windows && windows->HasWindow(WindowName::Window_Bag)
                        ? windows->GetWindow<Window_Bag>(WindowName::Window_Bag)
                        : nullptr;
        }
    }
    // The cell comes from the save file: one off the maze counts as none.
    const int saved = GameDataManager::GetMissionData(m_OpreationName + "Pos", 0);
    // Index 0 is used even when there are no cells; Btn_TriggerClick tests the range again before
    // it reads one.
    m_NowIndex = saved >= 0 && static_cast<size_t>(saved) < m_MazeInfos.size() ? saved : 0;
    PlaceToken(m_NowIndex);
    LockBase::CloseInit();
}

void LockMazeBase::Btn_SetItem() {
    if (m_Bag && m_Bag->IsSelect(m_SetItemName)) {
        GameDataManager::SaveOperationData(m_OpreationName + "SetItem");
        m_Bag->UseItem(true);
        Extension::Show(m_ItemImage.get());
        if (m_SetTrigger) m_SetTrigger->raycastTarget = false;
    } else if (!m_SetFloatingTextId.empty()) {
        if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop(m_SetFloatingTextId);
    }
}

void LockMazeBase::Btn_TriggerClick(int index) {
    if (index < 0 || index > 3 || m_NowIndex < 0 || static_cast<size_t>(m_NowIndex) >= m_MazeInfos.size()) return;
    const std::vector<bool>& canMove = m_MazeInfos[static_cast<size_t>(m_NowIndex)].m_CanMove;
    // The flag list is authored data and may hold fewer than four entries, so its length is tested
    // before the flag.
    if (static_cast<size_t>(index) >= canMove.size() || !canMove[static_cast<size_t>(index)] || m_ColDount < 1) return;
    int col = m_NowIndex % m_ColDount, row = m_NowIndex / m_ColDount;
    switch (index) {
        case 0: --row; break;
        case 1: ++row; break;
        case 2: --col; break;
        default: ++col; break;
    }
    // With 3 columns, going down from cell 4 (column 1, row 1) gives 1 + 3 * 2 = 7. Going right
    // from cell 2 gives 3, a real cell but in the next row, which is why the column is tested as
    // well as the index.
    const int next = col + m_ColDount * row;
    // A wall missing at the border must not walk the token off the maze.
    if (row < 0 || col < 0 || col >= m_ColDount || static_cast<size_t>(next) >= m_MazeInfos.size()) return;
    m_NowIndex = next;
    if (engine::RectTransform* token = m_ItemTrans.get()) {
        // Finishing the previous step first makes a quick second tap start from that step's cell,
        // not from halfway.
        engine::Tweens::Complete(token);
        engine::TweenAnchorPos(token, CellPosition(m_NowIndex), 0.1);
    }
    GameDataManager::SaveMissionData(m_OpreationName + "Pos", std::to_string(m_NowIndex));
    if (m_NowIndex == m_FinishIndex) LockOpen();
}

void LockMazeBase::OpenInit() {
    if (m_SetTrigger) m_SetTrigger->raycastTarget = false;
    PlaceToken(m_FinishIndex);
    Extension::Visiable(m_ItemImage.get());
    LockBase::OpenInit();
}
