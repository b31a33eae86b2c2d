/*
 * Runs a box puzzle in two parts, with its progress kept as saved flags. Three slots are filled
 * with a slice from the bag, which brings up the dials and the skip offer; the right dial code or
 * the skip then leads to LockOpen. Separately, three stones are placed, and the last one sets a
 * further flag and starts a chat. Init rebuilds the picture from the flags, so each step saves its
 * flag as it happens.
 */
#include "game/puzzles/mission1/M1Box.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "game/flow/GameDataManager.h"
#include "game/missions/Mission1.h"
#include "game/missions/MissionManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"
#include "game/windows/Window_Common.h"

ENGINE_REGISTER_TYPE(M1Box, BagPopBase)

void M1Box::Reflect(engine::TypeBuilder<M1Box>& t) {
    t.Field("m_Triggers", &M1Box::m_Triggers)
        .Field("m_Texts", &M1Box::m_Texts)
        .Field("m_StoneImages", &M1Box::m_StoneImages)
        .Field("m_CloseGo", &M1Box::m_CloseGo)
        .Field("m_OpenGo", &M1Box::m_OpenGo)
        .Field("SkipID", &M1Box::SkipID)
        .Field("m_Key", &M1Box::m_Key)
        .Method("Btn_TriggerClick", &M1Box::Btn_TriggerClick)
        .Method("Btn_DialClick", &M1Box::Btn_DialClick)
        .Method("LockOpen", &M1Box::LockOpen)
        .Method("Btn_SetStone", &M1Box::Btn_SetStone);
}

namespace {
// The position here is the stone's slot, its index in m_StoneImages and the number in its saved
// flag, so reordering the names would mismatch existing saves.
const char* const kStones[3] = {"M1StoneBlue", "M1StoneGreen", "M1StoneRed"};

Window_Common* Common() {
    WindowManager* windows = WindowManager::Instance();
    if (!windows || !windows->HasWindow(WindowName::Window_Common)) return nullptr;
    return windows->GetWindow<Window_Common>(WindowName::Window_Common);
}

// Builds a per-slot flag name: "SetM1Stone" with slot 2 gives "SetM1Stone2".
std::string SlotKey(const char* prefix, size_t slot) { return prefix + std::to_string(slot); }

// Gives null both for an index past the end and for an unset reference, so callers need a single
// test.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}
}  // namespace

void M1Box::Init(const std::vector<std::string>& paramters) {
    BagPopBase::Init(paramters);
    WindowManager* windows = WindowManager::Instance();
    m_Bag = windows && windows->HasWindow(WindowName::Window_Bag)
                ? windows->GetWindow<Window_Bag>(WindowName::Window_Bag)
                : nullptr;
    if (GameDataManager::GetOpreationData("OpenM1Box")) {
        if (m_CloseGo) m_CloseGo->SetActive(false);
        if (m_OpenGo) m_OpenGo->SetActive(true);
    } else {
        ReadTurnip();
        for (size_t i = 0; i < m_SetTurnip.size(); ++i) {
            if (!m_SetTurnip[i]) continue;
            if (engine::Image* slot = At(m_Triggers, i)) Extension::Visiable(slot);
            SetSlotTint(i);
        }
        // Only the slices are restored. Dial values are not saved, so the dials show what m_MyKey
        // holds.
        if (AllTurnip()) {
            for (auto& text : m_Texts)
                if (text) Extension::Visiable(text.get());
            ShowDials();
            OfferSkip();
        }
    }
    // Stones are restored whether the box is open or closed, as their flags are separate from the
    // opening.
    for (size_t i = 0; i < m_SetStones.size(); ++i) {
        if (!GameDataManager::GetOpreationData(SlotKey("SetM1Stone", i))) continue;
        m_SetStones[i] = true;
        if (engine::Image* stone = At(m_StoneImages, i)) Extension::Visiable(stone);
    }
}

// OnDisable hides the skip button, so it has to be offered again on each enable while the box is
// closed and its slices are in. The flags are read afresh, so this does not rely on Init having
// run first.
void M1Box::OnEnable() {
    if (GameDataManager::GetOpreationData("OpenM1Box")) return;
    ReadTurnip();
    if (AllTurnip()) OfferSkip();
}

void M1Box::OnDisable() {
    if (Window_Common* common = Common()) common->HideSkipBtn();
}

void M1Box::ReadTurnip() {
    for (size_t i = 0; i < m_SetTurnip.size(); ++i)
        m_SetTurnip[i] = GameDataManager::GetOpreationData(SlotKey("SetM1TurnipSlice", i));
}

bool M1Box::AllTurnip() const { return std::all_of(m_SetTurnip.begin(), m_SetTurnip.end(), [](bool b) { return b; }); }

void M1Box::OfferSkip() {
    Window_Common* common = Common();
    if (!common) return;
    // The callback may outlive the box; the reference then tests false and nothing happens.
    engine::Ref<M1Box> self(this);
    common->ShowSkip(SkipID, [self] {
        if (self) self->LockOpen();
    });
}

void M1Box::SetSlotTint(size_t slot) {
    engine::Image* image = At(m_Triggers, slot);
    auto* button = image ? image->GetComponent<engine::Button>() : nullptr;
    if (button) button->transition = engine::Button::Transition::ColorTint;
}

void M1Box::Btn_TriggerClick(int index) {
    if (index < 0 || index >= 3) return;
    const size_t slot = static_cast<size_t>(index);
    if (!m_SetTurnip[slot]) {
        // A missing bag counts as nothing selected. Passing this test also guarantees that m_Bag
        // is set for UseItem below.
        if (!m_Bag || !m_Bag->IsSelect("M1TurnipSlice")) {
            if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop("2012");
            return;
        }
        GameDataManager::SaveOperationData(SlotKey("SetM1TurnipSlice", slot));
        if (engine::Image* image = At(m_Triggers, slot)) Extension::Show(image);
        m_SetTurnip[slot] = true;
        SetSlotTint(slot);
        if (!AllTurnip()) return;
        // One slice fills every slot; it is used up with the last.
        m_Bag->UseItem(true);
        for (auto& text : m_Texts)
            if (text) Extension::Show(text.get());
        ShowDials();
        OfferSkip();
    }
    // A slot with its slice in is done: the dials below turn by their own taps.
}

// The dial is the control: each tap turns it alone, and it always shows its own value.
void M1Box::Btn_DialClick(int index) {
    // Dials ignore taps until every slice is in, and again once the box is open, so LockOpen is
    // not repeated from here.
    if (index < 0 || index >= static_cast<int>(m_MyKey.size()) || !AllTurnip() ||
        GameDataManager::GetOpreationData("OpenM1Box"))
        return;
    int& dial = m_MyKey[static_cast<size_t>(index)];
    // Values run 0, 1, 2, 3 and back to 0, keeping each turned dial to one digit of the code. With
    // dials 1, 3, 0, a tap on index 1 gives (3 + 1) % 4 = 0 and the code "100".
    dial = (dial + 1) % 4;
    ShowDials();
    std::string code;
    for (int value : m_MyKey) code += std::to_string(value);
    if (code == m_Key) LockOpen();
}

// Besides writing the values, this makes the texts take taps, so it is called only after all
// slices are in.
void M1Box::ShowDials() {
    for (size_t i = 0; i < m_MyKey.size(); ++i)
        if (engine::Text* text = At(m_Texts, i)) {
            text->text = std::to_string(m_MyKey[i]);
            text->raycastTarget = true;
        }
}

// Reached from a matching code and from the skip callback. The saved flag is what stops further
// dial taps and keeps OnEnable from offering the skip again.
void M1Box::LockOpen() {
    GameDataManager::SaveOperationData("OpenM1Box");
    if (m_CloseGo) m_CloseGo->SetActive(false);
    if (m_OpenGo) m_OpenGo->SetActive(true);
    if (Window_Common* common = Common()) common->HideSkipBtn();
    Window_Chat::ChargeStartChat("19", true);
}

void M1Box::Btn_SetStone() {
    if (!m_Bag) return;
    // Finds which stone is selected; slot ends at 3 when none is. With "M1StoneGreen" selected it
    // stops at 1.
    size_t slot = 0;
    while (slot < 3 && !m_Bag->IsSelect(kStones[slot])) ++slot;
    if (slot == 3) return;
    GameDataManager::SaveOperationData(SlotKey("SetM1Stone", slot));
    m_Bag->UseItem(true);
    if (engine::Image* stone = At(m_StoneImages, slot)) Extension::Show(stone);
    m_SetStones[slot] = true;
    // Stones restored by Init count too, so the set can be completed over several visits.
    if (!std::all_of(m_SetStones.begin(), m_SetStones.end(), [](bool b) { return b; })) return;
    GameDataManager::SaveOperationData("SetM1AllStones");
    if (GameDataManager::GetOpreationData("OpenM1Door")) {
        MissionManager* missions = MissionManager::Instance();
        // The cast gives null when the current mission is not a Mission1, and the cursor is then
        // left alone.
        auto* chapter = missions ? dynamic_cast<Mission1*>(missions->m_MissionNow.get()) : nullptr;
        if (chapter && chapter->m_NextMissionCursor) Extension::Show(chapter->m_NextMissionCursor.get());
    }
    Window_Chat::ChargeStartChat("24", true);
}
