/*
 * Runs the title screen: choosing a chapter, starting it and erasing saved progress. m_SelectIndex
 * is the shared state: Init takes it from the last mission, RefreshMission moves it and redraws
 * picture, name, lock and arrows, and the start and delete actions work on it. Unlocks are
 * settings named "Mission" plus the index. The two delete buttons hand this window to a Window_CW
 * question, while DeleteSave and DeleteInfos hold the erasing itself.
 */
#include "game/windows/Window_Start.h"

#include "foundation/assets/AssetBundleManager.h"
#include "foundation/core/EngineExtensions.h"
#include "foundation/core/NotificationCenter.h"
#include "game/flow/AppConst.h"
#include "game/flow/FileManager.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LanguageManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/TipManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_CW.h"
#include "game/windows/Window_Setting.h"
#include "services/auth/Authentication_Flow.h"
#include "services/sdk/Tools.h"

ENGINE_REGISTER_TYPE(Window_Start, WindowBase)

void Window_Start::Reflect(engine::TypeBuilder<Window_Start>& t) {
    t.Field("m_MissionImage", &Window_Start::m_MissionImage)
        .Field("m_MissionSprites", &Window_Start::m_MissionSprites)
        .Field("m_MissionName", &Window_Start::m_MissionName)
        .Field("m_MissionLock", &Window_Start::m_MissionLock)
        .Field("m_Prev", &Window_Start::m_Prev)
        .Field("m_Next", &Window_Start::m_Next)
        .Field("m_MissionSelectPanel", &Window_Start::m_MissionSelectPanel)
        .Field("m_TitleImage", &Window_Start::m_TitleImage)
        .Field("m_MoreGameTrigger", &Window_Start::m_MoreGameTrigger)
        .Field("m_BgTrans", &Window_Start::m_BgTrans)
        .Field("m_MaskTrans", &Window_Start::m_MaskTrans)
        .Field("m_DevelopGo", &Window_Start::m_DevelopGo)
        .Field("m_SelectIndex", &Window_Start::m_SelectIndex)
        .Method("Btn_OpenMissionPanel", &Window_Start::Btn_OpenMissionPanel)
        .Method("Btn_CloseMissionPanel", &Window_Start::Btn_CloseMissionPanel)
        .Method("Btn_MissionNext", &Window_Start::Btn_MissionNext)
        .Method("Btn_MissionClick", &Window_Start::Btn_MissionClick)
        .Method("Btn_DeleteMissionInfo", &Window_Start::Btn_DeleteMissionInfo)
        .Method("Btn_DeleteInfos", &Window_Start::Btn_DeleteInfos)
        .Method("Btn_SettingClick", &Window_Start::Btn_SettingClick)
        .Method("Btn_Store", &Window_Start::Btn_Store)
        .Method("Btn_Like", &Window_Start::Btn_Like)
        .Method("Btn_MoreGame", &Window_Start::Btn_MoreGame)
        .Method("Btn_AgeTip", &Window_Start::Btn_AgeTip)
        .Method("Btn_OpenConsolo", &Window_Start::Btn_OpenConsolo)
        .Method("Btn_UnlockAll", &Window_Start::Btn_UnlockAll)
        .Method("Btn_AddGold", &Window_Start::Btn_AddGold)
        .Method("Btn_DebuPanel", &Window_Start::Btn_DebuPanel);
}

namespace {
// Chapters run from 0 to 4. The unlock and erase loops use this bound, while the selected index is
// checked against MissionCount().
constexpr int kLastMissionIndex = 4;

// Switches the component's whole object, not just the component; null is passed over.
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// A setting that was never written counts as locked, through the false default. Index 2 reads
// "Mission2".
bool IsUnlocked(int index) { return GameDataManager::GetSetttingData("Mission" + std::to_string(index), false); }

// The unlock and gold buttons are cheats: they answer only in developer builds.
bool DeveloperOnly() { return K_SDK::Tools::IsDev(); }
}  // namespace

void Window_Start::Init(WindowName Name) {
    WindowBase::Init(Name);
    int last = GameDataManager::LastMission();
    // -1 means that no last mission is stored, as DeleteSave and DeleteInfos leave it.
    // m_SelectIndex then keeps the value it already has.
    if (last != -1) m_SelectIndex = last;
    // An index outside the range falls back to 0. With no missions at all, 0 is out of range too,
    // which is why the next line tests the upper bound again before it reads the sprite.
    if (m_SelectIndex < 0 || m_SelectIndex >= MissionCount()) m_SelectIndex = 0;
    if (m_MissionImage && m_SelectIndex < MissionCount()) m_MissionImage->sprite = m_MissionSprites[m_SelectIndex];
    if (UIRoot* root = UIRoot::Instance->get()) {
        root->ScaleFullScreen(m_BgTrans.get());
        root->ScaleFullScreen(m_MaskTrans.get());
    }
    // The lock and arrows follow the chapter from the first sight on, not only after an arrow.
    RefreshMission(m_SelectIndex);
    // Hides the developer group outside developer builds; the unlock and gold handlers test the
    // same condition again for themselves.
    if (m_DevelopGo) m_DevelopGo->SetActive(DeveloperOnly());
}

void Window_Start::Open() {
    WindowBase::Open();
    RefreshLanguage();
    // A save that failed before the screen was up is told now.
    FileManager::TellWriteFailure();
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayBGM(SoundName::bgm1);
    if (auto* ageTip = EngineExtensions::FindChild_ByName(gameObject(), "AgeTip")) ageTip->SetActive(false);
    if (auto* text = EngineExtensions::FindChild_ByName(gameObject(), "Text")) text->SetActive(false);
    if (m_MoreGameTrigger) {
        if (*GameDataManager::ServerBackInfo && *GameDataManager::IsShowAd) m_MoreGameTrigger->SetEnabled(true);
        m_MoreGameTrigger->gameObject()->SetActive(false);
    }
}

void Window_Start::RefreshMission(int index) {
    // An index out of range changes nothing, so m_SelectIndex keeps its last value for the buttons
    // that use it.
    if (index < 0 || index >= MissionCount()) return;
    m_SelectIndex = index;
    if (m_MissionImage) m_MissionImage->sprite = m_MissionSprites[index];
    // Chapter names have consecutive text ids from 150: index 3 reads "153".
    if (m_MissionName) m_MissionName->text = LanguageManager::Instance()->GetText(std::to_string(150 + index));
    if (m_MissionLock) m_MissionLock->SetActive(!IsUnlocked(index));
    // The arrows stop at the ends: index 0 shows just the next arrow, index 4 just the previous
    // one.
    Show(m_Prev.get(), index > 0);
    Show(m_Next.get(), index < kLastMissionIndex);
}

void Window_Start::RefreshLanguage() {
    const int language = LanguageManager::CurrentLanguage();
    // Spares loading the logo again at each Open while the language stays the same.
    if (m_NowLanguage == language) return;
    if (m_MissionName)
        m_MissionName->text = LanguageManager::Instance()->GetText(std::to_string(150 + m_SelectIndex));
    m_NowLanguage = language;
    if (m_TitleImage) {
        // Language 1 has its own logo and the other languages share the second one. SetNativeSize
        // has to follow the assignment, since it takes the size from the new sprite.
        auto logo = AssetBundleManager::Instance()->LoadAsset<engine::Sprite>(AssetBundleNames::textures,
                                                                             language == 1 ? "Logo_Cn" : "logo_EN");
        m_TitleImage->sprite = logo;
        m_TitleImage->SetNativeSize();
    }
}

// Erases the chapter now selected, along with what MissionManager holds. The last mission goes
// back to -1, so that a later Init does not return to the erased chapter.
void Window_Start::DeleteSave() {
    GameDataManager::ClearMissionDatas(m_SelectIndex);
    if (MissionManager* missions = MissionManager::Instance()) missions->ClearAll();
    GameDataManager::SetLastMission(-1);
}

void Window_Start::Btn_OpenMissionPanel() {
    SoundManager::PlayButton();
    // Until Mission1Finish is set, the button skips the chapter panel and starts mission 0,
    // whatever m_SelectIndex holds.
    if (GameDataManager::GetSetttingData("Mission1Finish", false)) {
        RefreshMission(m_SelectIndex);
        if (m_MissionSelectPanel) m_MissionSelectPanel->SetActive(true);
    } else {
        GameManager::Instance()->StartMission(0);
    }
}

void Window_Start::Btn_CloseMissionPanel() {
    SoundManager::PlayButton();
    if (m_MissionSelectPanel) m_MissionSelectPanel->SetActive(false);
}

void Window_Start::Btn_MissionNext(int value) {
    SoundManager::PlayButton();
    const int n = MissionCount();
    if (n == 0) return;
    // Wraps in both directions; adding n keeps the result from being negative, as % keeps the sign
    // in C++. With five missions, index 0 and value -1 give (-1 + 5) % 5 = 4, and index 4 and
    // value 1 give 0.
    RefreshMission(((m_SelectIndex + value) % n + n) % n);
}

void Window_Start::Btn_MissionClick() {
    SoundManager::PlayButton();
    // A locked chapter answers with the button sound alone.
    if (IsUnlocked(m_SelectIndex)) GameManager::Instance()->StartMission(m_SelectIndex);
}

void Window_Start::Btn_DeleteMissionInfo() {
    SoundManager::PlayButton();
    // Nothing is erased by the click itself: the box gets this window, so that it can call back
    // once the player has answered.
    if (auto* box = WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW)) box->ShowDeleteSave(this);
}

// Everything is lost at once, so the player is asked first.
void Window_Start::Btn_DeleteInfos() {
    if (auto* box = WindowManager::Instance()->OpenWindow<Window_CW>(WindowName::Window_CW)) box->ShowDeleteAll(this);
}

// Erases all progress but keeps the sound choice. The order matters: the sound flag is read before
// the settings are cleared, and the values a new player needs are written after that.
void Window_Start::DeleteInfos() {
    const bool openSound = GameDataManager::IsOpenSound();
    FileManager::DeleteFile("Setting");
    for (int i = 0; i <= kLastMissionIndex; ++i) GameDataManager::ClearMissionDatas(i);
    // The bought hints go with the gold that paid for them.
    FileManager::DeleteFile("GameTips");
    // Deleting the file is not enough, since the old values would live on in this dictionary.
    GameDataManager::m_SettingDic->Clear();
    if (MissionManager* missions = MissionManager::Instance()) missions->ClearAll();
    // The first chapter has to be open from the start. Written before the Clear above, this entry
    // would be lost.
    GameDataManager::SaveSetting("Mission0", "1");
    TipManager::ClearData();
    GameDataManager::SetIsOpenSound(openSound);
    GameDataManager::SetLastMission(-1);
    // The language choice is gone: the texts follow the system language until the next start
    // chooses again.
    LanguageManager::Instance()->GetLanguageInfo();
    Kestrel::SDK::NotificationCenter::Instance().DoNotificationCenter(Kestrel::SDK::NotificationName::RefreshLanguage);
    RefreshLanguage();
    // RefreshLanguage returns early when the language has not changed, so this call is what
    // redraws the lock and the name in either case.
    RefreshMission(m_SelectIndex);
}

void Window_Start::Btn_SettingClick() {
    SoundManager::PlayButton();
    // HomeShow has to run after the window's Open, which hides the privacy row that HomeShow may
    // show.
    if (auto* setting = WindowManager::Instance()->OpenWindow<Window_Setting>(WindowName::Window_Setting))
        setting->HomeShow();
}

void Window_Start::Btn_Store() {
    SoundManager::PlayButton();
    WindowManager::Instance()->OpenWindow(WindowName::Window_Store);
}

void Window_Start::Btn_Like() {
    SoundManager::PlayButton();
    AppConst::OpenLike();
}

void Window_Start::Btn_MoreGame() {
    SoundManager::PlayButton();
    AppConst::OpenMoreGame();
}

void Window_Start::Btn_AgeTip() { Authentication_Flow::OpenAgeTip(""); }

void Window_Start::Btn_UnlockAll() {
    SoundManager::PlayButton();
    if (!DeveloperOnly()) return;
    // Opens chapters 0 to 4. Mission1Finish is needed as well, because Btn_OpenMissionPanel reads
    // it before it shows the chapter panel; the refresh then takes the lock off the chapter on
    // screen.
    for (int i = 0; i <= kLastMissionIndex; ++i) GameDataManager::SaveSetting("Mission" + std::to_string(i), "1");
    GameDataManager::SaveSetting("Mission1Finish", "True");
    RefreshMission(m_SelectIndex);
}

void Window_Start::Btn_AddGold() {
    SoundManager::PlayButton();
    if (!DeveloperOnly()) return;
    GameDataManager::SetGold(GameDataManager::Gold() + 500);
}

void Window_Start::Btn_DebuPanel() {
    SoundManager::PlayButton();
    GameManager::Instance()->ShowDebuPanel();
}
