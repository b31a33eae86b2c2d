/*
 * Runs a chapter whose progress is kept in saved flags and in the bag. Init restores the way-out
 * cursor, trades the retired knife and starts the opening chat. The action methods are reached by
 * name through Reflect, and they read the flags to decide when a shared tool may leave the bag or
 * the way out may appear. Btn_Next then either moves on or shows a hint about what is missing.
 */
#include "game/missions/Mission1.h"

#include <algorithm>

#include "engine/tween/Sequence.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Chat.h"
#include "services/analytics/GameAnalysis.h"

ENGINE_REGISTER_TYPE(Mission1, MissionBase)

void Mission1::Reflect(engine::TypeBuilder<Mission1>& t) {
    t.Field("m_NextMissionCursor", &Mission1::m_NextMissionCursor)
        .Field("m_SetDoorHandImage", &Mission1::m_SetDoorHandImage)
        .Field("m_ShovelImage", &Mission1::m_ShovelImage)
        .Method("PreSetM1DoorHand", &Mission1::PreSetM1DoorHand)
        .Method("PreShovelM1Earth", &Mission1::PreShovelM1Earth)
        .Method("CutM1Brand", &Mission1::CutM1Brand)
        .Method("CleanM1Dish1", &Mission1::CleanM1Dish1)
        .Method("CleanM1Dish2", &Mission1::CleanM1Dish2)
        .Method("CleanM1Dish3", &Mission1::CleanM1Dish3)
        .Method("CleanM1Dish4", &Mission1::CleanM1Dish4)
        .Method("DeleteRag", &Mission1::DeleteRag)
        .Method("OpenM1Door", &Mission1::OpenM1Door)
        .Method("Btn_Next", &Mission1::Btn_Next);
}

namespace {
Window_Bag* Bag() {
    WindowManager* windows = WindowManager::Instance();
    // Null stands for no manager or no bag window; RepairKnife then works on the saved list alone,
    // while the other callers do nothing.
    if (!windows || !windows->HasWindow(WindowName::Window_Bag)) return nullptr;
    return windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
}

bool Flag(const char* key) { return GameDataManager::GetOpreationData(key); }

void ShowTop(const char* id) {
    if (UIRoot* root = UIRoot::Instance->get()) root->ShowTop(id);
}
}  // namespace

void Mission1::Init(MissionName Name) {
    MissionBase::Init(Name);
    // The cursor needs both the open door and the placed stones, so a save with only one of them
    // starts without it.
    if (Flag("OpenM1Door") && Flag("SetM1AllStones") && m_NextMissionCursor)
        Extension::Visiable(m_NextMissionCursor.get());
    RepairKnife();
    Window_Chat::ChargeStartChat("1", true);
}

void Mission1::RepairKnife() {
    // Counted once before the loop, because the passes below remove entries from this same list.
    // Two saved M1Knife2 entries give a count of 2, and two passes trade them for two M1Knife.
    const auto count = std::count(GameDataManager::m_BagData->begin(), GameDataManager::m_BagData->end(), "M1Knife2");
    Window_Bag* bag = Bag();
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        // A knife that no slot holds is still in the saved list: remove it there, or it comes back.
        if (bag && bag->HasItem("M1Knife2"))
            bag->DeleteItem("M1Knife2");
        else
            GameDataManager::SaveUseBagData("M1Knife2");
        auto info = GameDataManager::GetItemInfo("M1Knife");
        // The bag adds and saves the knife without a fly-in; with no bag or no table entry, the
        // name goes straight into the saved list.
        if (bag && info)
            bag->GetItem(info, false, true);
        else
            GameDataManager::SaveGetBagData("M1Knife");
    }
}

void Mission1::Open() {
    MissionBase::Open();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SoundName::bgm1);
    GameAnalysis::SetUserLevel(1);
}

void Mission1::PreSetM1DoorHand() {
    if (m_SetDoorHandImage) Extension::Show(m_SetDoorHandImage.get());
}

void Mission1::PreShovelM1Earth() {
    engine::Image* shovel = m_ShovelImage.get();
    if (!shovel) return;
    Extension::Visiable(shovel);
    engine::RectTransform* rt = shovel->rectTransform();
    engine::Sequence sequence = engine::Sequence::Create();
    // Appended tweens run one after another: 0.5 s to move, 0.5 s to tilt to 10 degrees and 1 s to
    // fade, so the shovel is gone after 2 s.
    sequence.Append(engine::TweenAnchorPos(rt, {-137, -98}, 0.5));
    sequence.Append(engine::TweenRotateZ(rt, 10, 0.5));
    sequence.Append(engine::TweenFade(shovel, 0, 1));
}

void Mission1::CutM1Brand() {
    // The knife also cuts the turnip, so it stays in the bag until that flag is set.
    if (!Flag("CutM1Turnip")) return;
    Window_Bag* bag = Bag();
    if (!bag) return;
    // By name: a delayed call may find another item selected.
    if (bag->IsSelect("M1Knife"))
        bag->UseItem(true);
    else
        bag->DeleteItem("M1Knife");
}

// Operations call an action by its own name, so each dish has an entry point, though the work
// behind the four is the same.
void Mission1::CleanM1Dish1() { DeleteRag(); }
void Mission1::CleanM1Dish2() { DeleteRag(); }
void Mission1::CleanM1Dish3() { DeleteRag(); }
void Mission1::CleanM1Dish4() { DeleteRag(); }

void Mission1::DeleteRag() {
    // One rag serves four dishes, so only a call that finds the four flags set removes it, in
    // whatever order they were cleaned. With three flags set it returns and the rag stays.
    if (!Flag("CleanM1Dish1") || !Flag("CleanM1Dish2") || !Flag("CleanM1Dish3") || !Flag("CleanM1Dish4")) return;
    if (Window_Bag* bag = Bag()) bag->DeleteItem("M1Rag");
}

void Mission1::OpenM1Door() {
    // Runs as the door opens, so only the stones are left to check; Init tests both flags when it
    // restores the same cursor.
    if (Flag("SetM1AllStones") && m_NextMissionCursor) Extension::Show(m_NextMissionCursor.get());
}

void Mission1::Btn_Next() {
    if (Flag("SetM1AllStones")) {
        if (GameManager* game = GameManager::Instance()) game->GoTo(1, true);
        GameDataManager::SaveSetting("Mission1Finish", "1");
        return;
    }
    // Hint 2051 needs the three coloured stones to have been collected; blue and green without red
    // still gives 2045.
    ShowTop(Flag("GetM1StoneBlue") && Flag("GetM1StoneGreen") && Flag("GetM1StoneRed") ? "2051" : "2045");
}
