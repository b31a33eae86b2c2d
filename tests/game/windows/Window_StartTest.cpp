/*
 * Drives the title window and its chapter picker through simulated taps, then checks windows,
 * settings and save files. TitleTest::Begin writes the Setting file, starts the game and hands the
 * tests the open title, so anything the game must find at start has to be in place before it. Taps
 * go by object path; where a button is hidden, the tests call the window's handler directly. The
 * parameterised fixtures build on TitleTest to repeat one scenario over screen shapes or sound
 * settings. Chapters count from 0 in the picker and in the MissionN settings, but their save files
 * count from 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/input/TouchScript.h"
#include "foundation/core/BuildSetting.h"
#include "game/flow/AppConst.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LanguageManager.h"
#include "game/missions/MissionManager.h"
#include "game/windows/Window_CW.h"
#include "game/windows/Window_Start.h"
#include "services/sdk/Tools.h"
#include "tests/game/GameWorld.h"
#include "tests/game/missions/MissionWorld.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

using testing_support::GameWorld;

const char* const kStart = "UIRoot/WindowDown/Window_Start/";
const char* const kPicker = "UIRoot/WindowDown/Window_Start/MissionSelectPanel/";

class TitleTest : public GameWorld {
protected:
    // The settings go to disk before StartGame, since the game reads them while starting; with an
    // empty argument no file is written and the game starts without one. A false return means the
    // start failed or the title wasn't found, so callers wrap this in ASSERT_TRUE before they
    // touch title.
    bool Begin(const std::string& settings = "") {
        if (!settings.empty()) WriteDataFile("Setting", SettingText(settings));
        if (!StartGame()) return false;
        testing_support::AddTestPrefabs();
        title = Window<Window_Start>(WindowName::Window_Start);
        Step(2);
        return title != nullptr;
    }
    // False for a hidden object and also for a path that finds nothing. A false result therefore
    // only means "hidden" if the same name is seen as shown elsewhere, as the picker test does for
    // Prev, Next and MissionLock.
    bool Shown(const char* path) {
        auto* g = engine::TouchScript::FindPath(std::string(kPicker) + path);
        return g && g->activeInHierarchy();
    }
    Window_Start* title = nullptr;
};

// Keys and values pair up by position: Mission0 is 1, Language is 2, Gold is 9, and so on.
// Chapters 0 and 1 are unlocked, and Mission1Finish is what makes Start open the picker instead of
// going straight into a chapter. A key added here needs its value at the same place.
const char* const kUnlockedTwo =
    R"({"keys":["Mission0","Language","InstallTime","SaveInstallTime","Gold","Mission1","Mission1Finish"],)"
    R"("values":["1","2","1","1","9","1","True"]})";

TEST_F(TitleTest, WithoutTheFirstChapterDoneStartGoesStraightIntoChapterOne) {
    ASSERT_TRUE(Begin());
    ASSERT_TRUE(Tap(std::string(kStart) + "BtnStart"));
    EXPECT_FALSE(IsOpen(WindowName::Window_Start));
    EXPECT_TRUE(IsOpen(WindowName::Window_Bag));
    EXPECT_EQ(testing_support::OpenMissionIndex(), 0);
    EXPECT_EQ(GameDataManager::LastMission(), 0);
}

// The picker shows the right lock and arrows from the first sight; the arrows step round.
TEST_F(TitleTest, PickerArrowsLockAndChapterNames) {
    ASSERT_TRUE(Begin(kUnlockedTwo));
    ASSERT_TRUE(Tap(std::string(kStart) + "BtnStart"));
    ASSERT_TRUE(IsOpen(WindowName::Window_Start));
    EXPECT_TRUE(title->m_MissionSelectPanel->activeSelf());
    EXPECT_FALSE(Shown("Prev"));
    EXPECT_TRUE(Shown("Next"));
    EXPECT_FALSE(Shown("MissionLock"));
    EXPECT_EQ(title->m_MissionName->text, "The Cottage");

    ASSERT_TRUE(Tap(std::string(kPicker) + "Next"));
    EXPECT_EQ(title->m_SelectIndex, 1);
    EXPECT_TRUE(Shown("Prev"));
    EXPECT_FALSE(Shown("MissionLock"));
    EXPECT_EQ(title->m_MissionImage->sprite, title->m_MissionSprites[1]);
    // One tap above led to index 1, so three more give 1 + 3 = 4, the last picture, where Next
    // disappears and the lock shows because Mission4 isn't in the settings.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(std::string(kPicker) + "Next"));
    EXPECT_EQ(title->m_SelectIndex, 4);
    EXPECT_FALSE(Shown("Next"));
    EXPECT_TRUE(Shown("MissionLock"));
    EXPECT_EQ(title->m_MissionName->text, "The Shore House");
    // Next is hidden at the last picture and can't be tapped, so the handler is called directly: 4
    // + 1 wraps to 0, and 0 - 1 wraps back to 4.
    title->Btn_MissionNext(1);
    EXPECT_EQ(title->m_SelectIndex, 0) << "the step counts round the pictures";
    title->Btn_MissionNext(-1);
    EXPECT_EQ(title->m_SelectIndex, 4);

    // A locked chapter does nothing; an unlocked one starts.
    ASSERT_TRUE(Tap(std::string(kPicker) + "BtnPlay"));
    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    // -1 stands for no open mission, while 0 would be the first chapter.
    EXPECT_EQ(testing_support::OpenMissionIndex(), -1);
    // Moves the picker to the unlocked chapter 1 without tapping; the picture then starts the
    // chapter just as the play button would.
    title->RefreshMission(1);
    ASSERT_TRUE(Tap(std::string(kPicker) + "MissionImage"));
    EXPECT_FALSE(IsOpen(WindowName::Window_Start));
    EXPECT_EQ(testing_support::OpenMissionIndex(), 1);
    EXPECT_EQ(GameDataManager::LastMission(), 1);
}

TEST_F(TitleTest, TheLastChapterIsSelectedOnStart) {
    ASSERT_TRUE(Begin(R"({"keys":["Mission0","SaveInstallTime","Mission3","LastMission"],"values":["1","1","1","3"]})"));
    // Start isn't tapped in this test, so the checks below read each object's own flag, which
    // doesn't depend on whether the parents are active.
    EXPECT_EQ(title->m_SelectIndex, 3);
    EXPECT_FALSE(title->m_MissionLock->activeSelf());
    EXPECT_TRUE(title->m_Prev->gameObject()->activeSelf());
}

TEST_F(TitleTest, DeletingOneChaptersSavesAsksFirst) {
    ASSERT_TRUE(Begin(kUnlockedTwo));
    // These are the saves of chapter 1, as file numbers run one ahead of the chapter index; the
    // unlock flag of the same chapter is the setting Mission1.
    WriteDataFile("Mission2", SettingText(R"({"keys":["A"],"values":["1"]})"));
    WriteDataFile("Mission2Bag", SettingText(R"({"target":["B"]})"));
    GameDataManager::SetLastMission(1);
    ASSERT_TRUE(Tap(std::string(kStart) + "BtnStart"));
    ASSERT_TRUE(Tap(std::string(kPicker) + "Next"));

    ASSERT_TRUE(Tap(std::string(kPicker) + "BtnDeleteSave"));
    auto* box = Window<Window_CW>(WindowName::Window_CW);
    ASSERT_TRUE(IsOpen(WindowName::Window_CW));
    EXPECT_EQ(box->m_CWContent->text, "Delete this chapter's progress? This can't be undone.");
    EXPECT_EQ(box->m_CWYesText->text, "Yes");
    ASSERT_TRUE(Tap("UIRoot/WindowTop/Window_CW/Panel/YesNoGo/BtnNo"));
    EXPECT_FALSE(IsOpen(WindowName::Window_CW));
    EXPECT_TRUE(DataFileExists("Mission2"));

    ASSERT_TRUE(Tap(std::string(kPicker) + "BtnDeleteSave"));
    ASSERT_TRUE(Tap("UIRoot/WindowTop/Window_CW/Panel/YesNoGo/BtnYes"));
    EXPECT_FALSE(DataFileExists("Mission2"));
    EXPECT_FALSE(DataFileExists("Mission2Bag"));
    // The deleted chapter was also the last one played, so that record falls from 1 back to -1
    // instead of pointing at a chapter without saves.
    EXPECT_EQ(GameDataManager::LastMission(), -1);
    EXPECT_EQ(GameDataManager::GetSetttingData("Mission1", ""), "1") << "the chapter stays unlocked";
}

// Nothing of the picker acts while the question is open, whatever the screen's shape.
struct ScreenCase {
    const char* name;
    int width, height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes in through WithParamInterface because TitleTest already derives from the
// gtest base class; TestWithParam would bring in that base a second time.
class QuestionOnTop : public TitleTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(QuestionOnTop, ThePickerBeneathTakesNoTaps) {
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    ASSERT_TRUE(Begin(kUnlockedTwo));
    ASSERT_TRUE(Tap(std::string(kStart) + "BtnStart"));
    // Moves to chapter 1, where both arrows show. At chapter 0 Prev is hidden, so its check below
    // would pass even without the question on top.
    ASSERT_TRUE(Tap(std::string(kPicker) + "Next"));
    ASSERT_TRUE(Tap(std::string(kPicker) + "BtnDeleteSave"));
    ASSERT_TRUE(IsOpen(WindowName::Window_CW));
    Step(2);
    for (const char* beneath : {"BtnDeleteSave", "Next", "Prev", "BtnPlay", "BtnClose", "MissionImage"}) {
        engine::Vector2 at;
        std::string why;
        // BtnDeleteSave was tapped a moment ago, so it could be reached until the question opened.
        // CanReach also fills in at and why, which aren't needed here.
        EXPECT_FALSE(engine::TouchScript::CanReach(engine::TouchScript::FindPath(std::string(kPicker) + beneath), at, why))
            << beneath << " acts under the question";
    }
}

// The names become part of the test names, where gtest takes only letters, digits and underscores;
// hence Wide20by9 without a colon.
INSTANTIATE_TEST_SUITE_P(Screens, QuestionOnTop,
                         ::testing::Values(ScreenCase{"Reference", 1136, 640}, ScreenCase{"Wide20by9", 2400, 1080},
                                           ScreenCase{"Tall4by3", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeleteAllCase {
    const char* name;
    bool soundOn;
    const char* expected;
};
void CaseDetail(const DeleteAllCase& c, std::ostream& os) { os << (c.soundOn ? "sound on" : "sound off"); }

class DeleteEverything : public TitleTest, public ::testing::WithParamInterface<DeleteAllCase> {};

// The saved language 3 and the French system language differ on purpose: the question must appear
// in German, following the saved choice, and once that choice is deleted the texts must turn
// French.
TEST_P(DeleteEverything, LeavesExactlyTheThreeSettingsAndNoSaves) {
    const DeleteAllCase& c = GetParam();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::French);
    ASSERT_TRUE(Begin(std::string(R"({"keys":["Mission0","Language","SaveInstallTime","Gold","Mission2","OpenSound"],)") +
                      R"("values":["1","3","1","40","1",")" + (c.soundOn ? "True" : "False") + "\"]}"));
    // Only the existence of these files is checked, so their content doesn't matter.
    for (const char* f : {"Mission1", "Mission1Bag", "Mission5", "Mission5Bag", "GameTips"}) WriteDataFile(f, "x");
    // It asks first: cancelling keeps everything.
    const std::string before = SettingFile();
    ASSERT_TRUE(Tap(std::string(kStart) + "DevButtons/BtnDeleteInfos"));
    ASSERT_TRUE(IsOpen(WindowName::Window_CW));
    EXPECT_EQ(Window<Window_CW>(WindowName::Window_CW)->m_CWContent->text,
              "Alle Spielstände löschen? Gold, Kapitel und Einstellungen sind dann weg.");
    ASSERT_TRUE(Tap("UIRoot/WindowTop/Window_CW/Panel/YesNoGo/BtnNo"));
    EXPECT_EQ(SettingFile(), before);
    EXPECT_TRUE(DataFileExists("Mission5"));
    ASSERT_TRUE(Tap(std::string(kStart) + "DevButtons/BtnDeleteInfos"));
    ASSERT_TRUE(Tap("UIRoot/WindowTop/Window_CW/Panel/YesNoGo/BtnYes"));

    // Compares the whole file, so a leftover key such as Gold or Mission2 fails the test, and so
    // does a lost or flipped OpenSound.
    EXPECT_EQ(SettingFile(), SettingText(c.expected));
    for (const char* f : {"Mission1", "Mission1Bag", "Mission5", "Mission5Bag", "GameTips"})
        EXPECT_FALSE(DataFileExists(f)) << f;
    EXPECT_EQ(GameDataManager::Gold(), 0);
    EXPECT_EQ(GameDataManager::Language(), -1);
    // The choice is gone: the texts follow the system language, never the id column.
    EXPECT_EQ(LanguageManager::CurrentLanguage(), 5);
    EXPECT_EQ(title->m_MissionName->text, "La chaumière");
    auto* label = engine::TouchScript::FindPath(std::string(kStart) + "BtnStart/Label")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "Jouer");
}

INSTANTIATE_TEST_SUITE_P(
    Sound, DeleteEverything,
    ::testing::Values(DeleteAllCase{"SoundOn", true, R"({"keys":["Mission0","OpenSound","LastMission"],"values":["1","True","-1"]})"},
                      DeleteAllCase{"SoundOff", false, R"({"keys":["Mission0","OpenSound","LastMission"],"values":["1","False","-1"]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Release builds neither show nor obey the cheat buttons; deleting everything works in every build.
TEST_F(TitleTest, DeveloperButtonsOnlyInDeveloperBuilds) {
    // The override and both resets must come before Begin, so that the title opens with db at 0
    // and hides m_DevelopGo.
    engine::Resources::SetOverride("BuildSet", R"({"db":0})");
    Kestrel::Core::BuildSetting::ResetForTests();
    K_SDK::Tools::ResetForTests();
    ASSERT_TRUE(Begin(kUnlockedTwo));
    EXPECT_FALSE(title->m_DevelopGo->activeSelf());
    const std::string before = SettingFile();
    // The buttons are hidden, so their handlers are called directly to show that they refuse by
    // themselves; an unchanged settings file is the proof.
    title->Btn_AddGold();
    title->Btn_UnlockAll();
    EXPECT_EQ(SettingFile(), before);
    // The title asks first; the confirmed deletion works in a release build too.
    title->Btn_DeleteInfos();
    Step(2);
    EXPECT_TRUE(IsOpen(WindowName::Window_CW));
    EXPECT_EQ(SettingFile(), before);
    // Btn_DeleteInfos only opens the question and leaves the file as it was; DeleteInfos is the
    // deletion itself and asks nothing.
    title->DeleteInfos();
    // The starting settings hold no OpenSound key, yet the result says True: sound that was never
    // set counts as on.
    EXPECT_EQ(SettingFile(), SettingText(R"({"keys":["Mission0","OpenSound","LastMission"],"values":["1","True","-1"]})"));
}

TEST_F(TitleTest, DeveloperButtonsUnlockAndAddGold) {
    ASSERT_TRUE(Begin());
    EXPECT_TRUE(title->m_DevelopGo->activeSelf());
    ASSERT_TRUE(Tap(std::string(kStart) + "DevButtons/BtnAddGold"));
    // This is the balance after one tap, so it includes whatever gold a new game starts with.
    EXPECT_EQ(GameDataManager::Gold(), 505);
    ASSERT_TRUE(Tap(std::string(kStart) + "DevButtons/BtnUnlockAll"));
    EXPECT_EQ(GameDataManager::GetSetttingData("Mission4", ""), "1");
    EXPECT_EQ(GameDataManager::GetSetttingData("Mission1Finish", ""), "True");
    ASSERT_TRUE(Tap(std::string(kStart) + "DevButtons/BtnDebuPanel"));
    EXPECT_EQ(GameManager::Instance()->clickCount, 1);
}

TEST_F(TitleTest, OpenHidesTheAgeTipTheFirstTextAndMoreGames) {
    ASSERT_TRUE(Begin());
    EXPECT_FALSE(title->m_MoreGameTrigger->gameObject()->activeSelf());
    EXPECT_TRUE(title->m_MoreGameTrigger->enabled());
    // These objects are added once the title is already open, so only the reopening by BackToStart
    // can hide them. The trigger checked above is hidden through its object, while the component
    // itself stays enabled.
    engine::GameObject* ageTip = engine::GameObject::Create("AgeTip", title->gameObject());
    engine::GameObject* first = engine::GameObject::Create("Text", title->m_MissionSelectPanel.get());
    engine::GameObject* deeper = engine::GameObject::Create("Text", title->m_MissionImage->gameObject());
    GameManager::Instance()->BackToStart();
    EXPECT_FALSE(ageTip->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(deeper->activeSelf()) << "only the first found breadth-first";
}

TEST_F(TitleTest, LinksOpenOnlyHttpsStorePages) {
    std::vector<std::string> opened;
    // Collects the addresses instead of opening them, so the size of the list shows whether a
    // request got through.
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    ASSERT_TRUE(Begin());
    ASSERT_TRUE(Tap(std::string(kStart) + "BtnLike"));
    // Called directly because opening the title hides the more-games trigger.
    title->Btn_MoreGame();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.kestrel.cottageescape");
    EXPECT_EQ(opened[1], "https://play.google.com/store/apps/developer?id=Kestrel%20Games");
    EXPECT_TRUE(log().ContainsAny(opened[1])) << "more-games writes its link to the log";
    EXPECT_FALSE(AppConst::OpenUrl("http://example.invalid/"));
    EXPECT_FALSE(AppConst::OpenUrl("file:///etc/passwd"));
    // Still two: the refused http and file addresses returned false and never reached the opener.
    EXPECT_EQ(opened.size(), 2u);
}

// A store host with another scheme gives an empty link and a logged error, rather than a link
// built on that host.
TEST_F(TitleTest, BrokenStoreSettingsGiveNoLink) {
    engine::Resources::SetOverride("AppConst", R"({"StoreHost":"ftp://files.invalid","PackageId":"x"})");
    ExpectError("StoreHost must be a plain https address");
    EXPECT_EQ(AppConst::LikeUrl(), "");
}

}  // namespace
