/*
 * Brings the game up and moves the player between the title and the chapters. Start runs a
 * coroutine that loads the asset bundles and then calls Init, which creates the UI root,
 * initialises the managers and opens the title window. After that, StartMission, GoTo and
 * BackToStart pass control between the window manager and the mission manager. GameDataManager
 * holds the state they share: settings, chapter data and the last chapter. A chapter's data has to
 * be loaded before the bag is rebuilt from it and the chapter is opened.
 */
#include "game/flow/GameManager.h"

#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/assets/ABMgr.h"
#include "foundation/assets/AssetBundleManager.h"
#include "foundation/core/CoroutineManager.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Start.h"
#include "services/analytics/GameAnalysis.h"
#include "services/sdk/SDK_Init.h"

namespace {
engine::PerRun<engine::Ref<GameManager>> g_instance;
constexpr int kHighLoadingPriority = 4;

// Accepts null, because GoTo passes on whatever GetWindow returns. Both callers load the new
// chapter's data just before, so the refill reads that chapter and not the old one.
void RebuildBag(Window_Bag* bag) {
    if (!bag) return;
    bag->Clear();
    bag->ResetBagInfo();
}
}  // namespace

GameManager* GameManager::Instance() { return g_instance->get(); }

// The instance is set here, before Start, so GameManagerComponent can find the host object by the
// time the managers are first used.
void GameManager::Awake() {
    *g_instance = this;
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetBackgroundLoadingPriority(kHighLoadingPriority);
    engine::Application::SetRunInBackground(true);
}

void GameManager::Start() { StartCoroutine(AsyncLoadAssetBunld(this), "AsyncLoadAssetBunld"); }

// Static, with a Ref instead of this: the object may be destroyed while a load is awaited, and the
// test after the awaits then skips Init.
engine::Routine GameManager::AsyncLoadAssetBunld(engine::Ref<GameManager> self) {
    std::vector<std::string> names;
    for (ABNames n : kABNamesInOrder) names.push_back(ToName(n));
    co_await ABMgr::Init();
    co_await ABMgr::ILoadAb(names);
    if (self) self->Init();
}

void GameManager::Init() {
    GameDataManager::Init();
    // Written at every start, so the first chapter is open in a fresh save too. The index counts
    // from 0, in the key form GoTo builds.
    GameDataManager::SaveSetting("Mission0", "1");

    auto prefab = AssetBundleManager::Instance()->LoadAsset<engine::Template>(AssetBundleNames::prefabs, "UIRoot");
    engine::GameObject* rootObject = prefab ? prefab->Instantiate() : nullptr;
    UIRoot* root = rootObject ? rootObject->GetComponent<UIRoot>() : nullptr;
    // A missing template, a failed instantiation and a missing component all end here. The
    // managers stay uninitialised and IsStarted stays false.
    if (!root) {
        engine::Debug::LogError("the UIRoot template is missing from prefabs; the game cannot start");
        return;
    }
    root->Init();

    WindowManager::Instance()->Init();
    MissionManager::Instance()->Init();
    SoundManager::Instance()->Init();
    LanguageManager::Instance()->Init();
    SDK_Init::SDKInit(root->gameObject());
    ServerBackInfo();
    // The title opens last, after settings, texts, sounds and the install record are in place.
    WindowManager::Instance()->OpenWindow<Window_Start>(WindowName::Window_Start);
    m_Started = true;
}

int64_t GameManager::UnixNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void GameManager::ServerBackInfo() {
    *GameDataManager::ServerBackInfo = true;
    *GameDataManager::ServerTime = UnixNow();
    // An empty marker means a first start. Later starts find "1" and skip the block, so the
    // install time is kept and the gold is not set back to 5.
    if (GameDataManager::GetSetttingData("SaveInstallTime", "").empty()) {
        GameDataManager::SaveSetting("InstallTime", std::to_string(*GameDataManager::ServerTime));
        GameDataManager::SaveSetting("SaveInstallTime", "1");
        GameDataManager::SetGold(5);
        if (CoroutineManager* host = CoroutineManager::Instance())
            host->DelayStart(3.0f, [] { GameAnalysis::FirstFreeGold(); });
    }
    *GameDataManager::IsShowAd = true;
}

// Three cases: with no bag window the data is loaded and there is nothing to rebuild; another
// chapter reloads the data and refills the bag; the same chapter keeps both. With last chapter 2,
// choosing 2 goes straight to the windows, while choosing 3 loads chapter 3 first.
void GameManager::StartMission(int MissionIndex) {
    WindowManager* windows = WindowManager::Instance();
    auto* bag = windows->GetWindow<Window_Bag>(WindowName::Window_Bag);
    if (!bag) {
        GameDataManager::GetMissionDatas(MissionIndex);
        GameDataManager::SetLastMission(MissionIndex);
    } else if (MissionIndex != GameDataManager::LastMission()) {
        GameDataManager::GetMissionDatas(MissionIndex);
        RebuildBag(bag);
        GameDataManager::SetLastMission(MissionIndex);
    }
    windows->CloseWindow(WindowName::Window_Start);
    windows->OpenWindow(WindowName::Window_Bag);
    windows->OpenWindow(WindowName::Window_Common);
    MissionManager::Instance()->OpenMission(MissionIndex);
}

// With IsSave the target also becomes the last chapter. Without it only the unlock is stored,
// after the chapter has opened.
void GameManager::GoTo(int MissionIndex, bool IsSave) {
    WindowManager* windows = WindowManager::Instance();
    MissionManager* missions = MissionManager::Instance();
    const std::string unlock = "Mission" + std::to_string(MissionIndex);
    // The last chapter and its unlock go in one write: a kill between two writes would leave the
    // title on a chapter it keeps locked.
    if (IsSave) GameDataManager::SaveSettings({{"LastMission", std::to_string(MissionIndex)}, {unlock, "1"}});
    // The old chapter closes before the data switch, so what its closing writes lands in its own save.
    missions->CloseMissionNow();
    GameDataManager::GetMissionDatas(MissionIndex);
    RebuildBag(windows->GetWindow<Window_Bag>(WindowName::Window_Bag));
    missions->OpenMission(MissionIndex);
    if (!IsSave) GameDataManager::SaveSetting(unlock, "1");
    if (auto* start = windows->GetWindow<Window_Start>(WindowName::Window_Start)) start->RefreshMission(MissionIndex);
}

void GameManager::BackToStart() {
    WindowManager* windows = WindowManager::Instance();
    MissionManager::Instance()->CloseMissionNow();
    windows->CloseWindow(WindowName::Window_Bag);
    windows->CloseWindow(WindowName::Window_Common);
    windows->OpenWindow(WindowName::Window_Start);
}

// The sound pitch follows the time scale, so at scale 2 the game and its sound both run at double
// speed.
void GameManager::GameTimeScale(float Scale) {
    engine::Time::SetTimeScale(Scale);
    if (SoundManager* sounds = SoundManager::Instance()) sounds->SetPitch(Scale);
}
