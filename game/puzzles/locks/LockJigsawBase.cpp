/*
 * Prepares the pieces of a jigsaw, places pieces from the bag and opens the lock once no piece is
 * left incomplete. Init gives a piece its controller before the piece's own Init, which builds its
 * save keys from the lock's name. Btn_SetPart saves a piece as set under the key that
 * JigsawPart::Init reads, and a piece that snaps calls ChargeCorrect.
 */
#include "game/puzzles/locks/LockJigsawBase.h"

#include <charconv>

#include "engine/core/Debug.h"
#include "game/flow/GameDataManager.h"
#include "game/ui/Extension.h"
#include "game/ui/WindowManager.h"
#include "game/windows/BagItem.h"
#include "game/windows/Window_Bag.h"

ENGINE_REGISTER_TYPE(LockJigsawBase, LockBase)

void LockJigsawBase::Reflect(engine::TypeBuilder<LockJigsawBase>& t) {
    t.Field("m_Parts", &LockJigsawBase::m_Parts).Field("m_PartName", &LockJigsawBase::m_PartName)
        .Field("m_NeedSetAll", &LockJigsawBase::m_NeedSetAll).Method("Btn_SetPart", &LockJigsawBase::Btn_SetPart);
}

void LockJigsawBase::Init(const std::vector<std::string>& paramters) {
    WindowManager* windows = WindowManager::Instance();
    m_Bag = windows && windows->HasWindow(WindowName::Window_Bag)
                ? windows->GetWindow<Window_Bag>(WindowName::Window_Bag)
                : nullptr;
    for (const auto& part : m_Parts)
        if (JigsawPart* p = part.get()) {
            if (!p->m_Controller) p->m_Controller = this;
            p->Init();
        }
    LockBase::Init(paramters);
}

void LockJigsawBase::Btn_SetPart() {
    Window_Bag* bag = m_Bag.get();
    const BagItem* selected = bag ? bag->m_SelectedItem.get() : nullptr;
    if (!selected || !selected->m_Info || m_PartName.empty()) return;
    const std::string& item = selected->m_Info->m_ItemName;
    // An item of another kind is ignored without a warning.
    if (item.compare(0, m_PartName.size(), m_PartName) != 0) return;
    const char* first = item.data() + m_PartName.size();
    const char* last = item.data() + item.size();
    size_t n = 0;
    auto [end, ec] = std::from_chars(first, last, n);
    // With m_PartName "piece", the item "piece3" gives n = 3 and so m_Parts[2], while "piece",
    // "piece0" and "piece3a" are reported and place nothing.
    if (ec != std::errc() || end != last || first == last || n < 1 || n > m_Parts.size() || !m_Parts[n - 1]) {
        engine::Debug::LogWarning("jigsaw '" + gameObject()->name() + "': item '" + item + "' names no piece");
        return;
    }
    JigsawPart* piece = m_Parts[n - 1].get();
    GameDataManager::SaveOperationData("Set" + gameObject()->name() + piece->gameObject()->name());
    bag->UseItem(true);
    if (piece->m_Trigger) Extension::Show(piece->m_Trigger.get(), true);
    piece->gameObject()->SetAsLastSibling();
}

void LockJigsawBase::ChargeCorrect() {
    // Empty references are passed over, so they do not keep the lock shut.
    for (const auto& part : m_Parts)
        if (part && !part->m_Complete) return;
    GameDataManager::SaveOperationData(m_OpreationName);
    LockOpen();
}
