/*
 * Starts the whole game in a test world and checks what it leaves in the settings file, the loaded
 * saves, the windows and the clock. Files a test plants go in before StartGame, because start-up
 * already reads and completes the settings; item rows and prefabs are added after it and before a
 * chapter opens. From there StartMission, GoTo and BackToStart move between the title and the
 * chapters, and the tests read back the shared GameDataManager state and the windows. Frames are
 * stepped by hand, so delayed events and on-screen messages come at known moments.
 */
#include <gtest/gtest.h>

#include "engine/core/FileIO.h"

#include "platform/analytics/AnalyticsSdk.h"

#include <filesystem>
#include <regex>

#include "app/Startup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "foundation/storage/UserData.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/missions/MissionManager.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Bag.h"
#include "game/windows/Window_Start.h"
#include "tests/game/GameWorld.h"
#include "tests/game/TestItems.h"
#include "tests/game/missions/MissionWorld.h"
#include "tests/game/windows/BagView.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

using testing_support::GameWorld;
using testing_support::ShownItems;

// Rows for the items these tests put in the bag.
void AddTestItemRows() {
    // Each row has four cells, since the item table refuses a row with three.
    testing_support::ReadItemRows(R"({"Infos":[{"Texts":["Key","BagSlot","0",""]},{"Texts":["InMemory","BagSlot","0",""]},)"
                                  R"({"Texts":["Shell","BagSlot","0",""]}]})");
}

class GameManagerTest : public GameWorld {
protected:
    // Counts the gift events sent so far instead of looking for one, so a gift reported twice
    // shows up as 2.
    size_t GiftEvents() const {
        size_t n = 0;
        for (const auto& e : platform::AnalyticsSdk::Get().events()) n += e.id == "新玩家送金币";
        return n;
    }
};

TEST_F(GameManagerTest, FirstStartReachesTheTitleAndWritesTheSettingsInStartUpOrder) {
    // The install time comes from the real clock and can't be known beforehand, so it is bracketed
    // by a reading on each side of the start.
    const int64_t before = GameManager::UnixNow();
    ASSERT_TRUE(StartGame());
    const int64_t after = GameManager::UnixNow();

    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_TRUE(engine::Application::runInBackground());
    EXPECT_EQ(engine::Application::backgroundLoadingPriority(), 4);
    ASSERT_TRUE(*UIRoot::Instance);
    EXPECT_EQ((*UIRoot::Instance)->gameObject()->name(), "UIRoot");

    std::smatch m;
    // The match results point into this string, so it has to be a named variable that outlives
    // them.
    std::string file = SettingFile();
    // The pattern must match the whole file, so an extra key, a missing one or another order
    // fails. Only the install time is left open, as group 1.
    ASSERT_TRUE(std::regex_match(file, m, std::regex("\xEF\xBB\xBF\\{\"keys\":\\[\"Mission0\",\"Language\",\"InstallTime\","
                                                     "\"SaveInstallTime\",\"Gold\"\\],\"values\":\\[\"1\",\"2\",\"(\\d+)\","
                                                     "\"1\",\"5\"\\]\\}")))
        << file;
    const int64_t installTime = std::stoll(m[1]);
    EXPECT_GE(installTime, before);
    EXPECT_LE(installTime, after);
    // The time in memory must be the very second written to the file, not merely one close to it.
    EXPECT_EQ(*GameDataManager::ServerTime, installTime);
    EXPECT_TRUE(*GameDataManager::ServerBackInfo);
    EXPECT_EQ(GameDataManager::Gold(), 5);

    const auto& steps = app::Startup::Steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "window opened: Window_Start"), steps.end());
}

// The gift's analytics event waits 3 s of game time after the start-up, and comes once.
TEST_F(GameManagerTest, NewPlayerEventComesThreeSecondsOfGameTimeLater) {
    ASSERT_TRUE(StartGame());
    // Stops just short of the delay. The 5 s at time scale 0 then add nothing, and 0.2 s more
    // brings the total to 3.1 s, past the mark.
    StepSeconds(2.9);
    EXPECT_EQ(GiftEvents(), 0u);
    engine::Time::SetTimeScale(0);
    StepSeconds(5);
    EXPECT_EQ(GiftEvents(), 0u) << "scaled game time";
    engine::Time::SetTimeScale(1);
    StepSeconds(0.2);
    EXPECT_EQ(GiftEvents(), 1u);
    // Long enough for a second event to arrive if the timer repeated.
    StepSeconds(5);
    EXPECT_EQ(GiftEvents(), 1u);
}

// One settings file found at start-up, with the file, gold and number of gift events expected
// after it.
struct FirstStartCase {
    const char* name;
    const char* settings;  // "" for no file
    const char* expected;  // with @T@ for the install time written now
    int gold;
    size_t events;
};
void CaseDetail(const FirstStartCase& c, std::ostream& os) { os << "gold " << c.gold; }

// The base fixture takes no parameters, so the parameter interface is added here and the plain
// tests stay as they are.
class FirstStartTable : public GameManagerTest, public ::testing::WithParamInterface<FirstStartCase> {};

// SaveInstallTime decides whether this is a first start, and only text in it counts as recorded.
// The install time, the gift and its event go together, while Mission0 and Language are filled in
// separately whenever they are absent.
TEST_P(FirstStartTable, InstallTimeAndGiftOnlyWhenNotRecorded) {
    const FirstStartCase& c = GetParam();
    // Without this check the "" case would write a file where the test needs none.
    if (*c.settings) WriteDataFile("Setting", SettingText(c.settings));
    ASSERT_TRUE(StartGame());
    std::string expected = SettingText(c.expected);
    // Puts the time start-up really used in place of the three-character mark. Cases that keep an
    // old time, or have none, carry no mark and stay as written.
    if (auto at = expected.find("@T@"); at != std::string::npos)
        expected.replace(at, 3, std::to_string(*GameDataManager::ServerTime));
    EXPECT_EQ(SettingFile(), expected);
    EXPECT_EQ(GameDataManager::Gold(), c.gold);
    // Past the 3 s delay, so a count of 0 means that no event was due, not that it is still
    // waiting.
    StepSeconds(3.1);
    EXPECT_EQ(GiftEvents(), c.events);
}

// An empty SaveInstallTime counts as a first start: gold 100 is set to 5, the flag is filled where
// it stands, and InstallTime joins at the end. With the flag at "1" the 100 stays, and no
// InstallTime is added even though it is absent.
INSTANTIATE_TEST_SUITE_P(
    Settings, FirstStartTable,
    ::testing::Values(
        FirstStartCase{"NoFile", "",
                       R"({"keys":["Mission0","Language","InstallTime","SaveInstallTime","Gold"],"values":["1","2","@T@","1","5"]})",
                       5, 1},
        FirstStartCase{"AlreadyInstalled",
                       R"({"keys":["Mission0","Language","InstallTime","SaveInstallTime","Gold"],"values":["1","3","1700000000","1","4"]})",
                       R"({"keys":["Mission0","Language","InstallTime","SaveInstallTime","Gold"],"values":["1","3","1700000000","1","4"]})",
                       4, 0},
        FirstStartCase{"EmptyInstallFlagCountsAsFirst",
                       R"({"keys":["Mission0","Language","SaveInstallTime","Gold"],"values":["1","6","","100"]})",
                       R"({"keys":["Mission0","Language","SaveInstallTime","Gold","InstallTime"],"values":["1","6","1","5","@T@"]})",
                       5, 1},
        FirstStartCase{"RichPlayerKeepsGold",
                       R"({"keys":["Gold","SaveInstallTime"],"values":["100","1"]})",
                       R"({"keys":["Gold","SaveInstallTime","Mission0","Language"],"values":["100","1","1","2"]})", 100,
                       0}),
    [](const auto& info) { return std::string(info.param.name); });

// A second start over the first start's files gives no second gift.
TEST_F(GameManagerTest, SecondStartKeepsInstallTimeAndGold) {
    // A complete set of keys, so start-up has nothing to add and any change to the time or the
    // gold would be a mistake.
    WriteDataFile("Setting", SettingText(R"({"keys":["Mission0","Language","InstallTime","SaveInstallTime","Gold"],)"
                                         R"("values":["1","2","1798000000","1","5"]})"));
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(GameDataManager::GetSetttingData("InstallTime", ""), "1798000000");
    EXPECT_EQ(GameDataManager::Gold(), 5);
}

// The bag window's existence and the last chapter entered are the two inputs; reloads says whether
// the saves on disk must replace what is in memory.
struct StartMissionCase {
    const char* name;
    bool bagExists;
    int lastMission;
    int index;
    bool reloads;
};
void CaseDetail(const StartMissionCase& c, std::ostream& os) {
    os << "index " << c.index << (c.reloads ? ", reloads" : ", no reload");
}

class StartMissionTable : public GameManagerTest, public ::testing::WithParamInterface<StartMissionCase> {};

// Whether the chapter's saves are read again and the bag rebuilt depends on the bag window and the
// last chapter entered.
TEST_P(StartMissionTable, ReadsSavesOnlyWhenTheChapterChangesOrOnFirstEntry) {
    const StartMissionCase& c = GetParam();
    // Index 2 reads these two files. Their contents differ from what is later put in memory, so
    // the test can tell which source was used.
    WriteDataFile("Mission3", SettingText(R"({"keys":["DoorOpen"],"values":["1"]})"));
    WriteDataFile("Mission3Bag", SettingText(R"({"target":["Key"]})"));
    ASSERT_TRUE(StartGame());
    AddTestItemRows();
    testing_support::AddTestPrefabs();
    auto* game = GameManager::Instance();
    Window_Bag* bag = nullptr;
    // Entering a chapter and leaving it creates the bag window, which goes on existing after it is
    // closed. Without this step the window has never been made.
    if (c.bagExists) {
        game->StartMission(0);
        game->BackToStart();
        bag = Window<Window_Bag>(WindowName::Window_Bag);
        ASSERT_NE(bag, nullptr);
    }
    // Has to come after the visit to chapter 0. The flags and the bag are then overwritten in
    // memory only: "InMemory" is in no file, so finding it afterwards proves that nothing was
    // read.
    GameDataManager::SetLastMission(c.lastMission);
    GameDataManager::m_MissionDic->Clear();
    *GameDataManager::m_BagData = {"InMemory"};
    // Makes the slots on screen match the list just changed; otherwise the case without a reload
    // would show what was there before.
    if (bag) bag->ResetBagInfo();

    game->StartMission(c.index);

    // Both outcomes leave the last chapter equal to the one entered, since a reload is skipped
    // only when they already agree.
    EXPECT_EQ(GameDataManager::LastMission(), c.reloads ? c.index : c.lastMission);
    if (c.reloads) {
        EXPECT_TRUE(GameDataManager::GetOpreationData("DoorOpen"));
        EXPECT_EQ(*GameDataManager::m_BagData, std::vector<std::string>{"Key"});
    } else {
        EXPECT_FALSE(GameDataManager::GetOpreationData("DoorOpen"));
        EXPECT_EQ(*GameDataManager::m_BagData, std::vector<std::string>{"InMemory"});
    }
    bag = Window<Window_Bag>(WindowName::Window_Bag);
    ASSERT_NE(bag, nullptr);
    // The slots are compared only where the window existed beforehand; on a first entry it is
    // enough that the window is there and open.
    if (c.bagExists) {
        EXPECT_EQ(ShownItems(bag), (c.reloads ? std::vector<std::string>{"Key"} : std::vector<std::string>{"InMemory"}));
    }
    EXPECT_FALSE(IsOpen(WindowName::Window_Start));
    EXPECT_TRUE(IsOpen(WindowName::Window_Bag));
    EXPECT_TRUE(IsOpen(WindowName::Window_Common));
    EXPECT_EQ(testing_support::OpenMissionIndex(), c.index);
}

// The first two cases reload for different reasons. Last chapter 2 and index 2 agree in the first,
// but no bag window exists yet; in the second the window exists and 0 differs from 2. Only with
// both conditions met, as in the third, is memory kept.
INSTANTIATE_TEST_SUITE_P(Cases, StartMissionTable,
                         ::testing::Values(StartMissionCase{"FirstEntryOfTheRunReadsEvenTheLastChapter", false, 2, 2, true},
                                           StartMissionCase{"AnotherChapterReloads", true, 0, 2, true},
                                           StartMissionCase{"SameChapterUsesMemory", true, 2, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, GoToUnlocksTheChapterWithoutAReturnToTheTitle) {
    WriteDataFile("Mission4Bag", SettingText(R"({"target":["Shell"]})"));
    ASSERT_TRUE(StartGame());
    AddTestItemRows();
    testing_support::AddTestPrefabs();
    auto* game = GameManager::Instance();
    game->StartMission(0);
    game->GoTo(3, true);
    // The unlock key uses the index itself, while the chapter's save file uses the index plus one:
    // chapter 3 is unlocked by "Mission3" in the settings and saved in "Mission4".
    EXPECT_EQ(GameDataManager::GetSetttingData("Mission3", ""), "1");
    EXPECT_EQ(GameDataManager::LastMission(), 3);
    EXPECT_EQ(*GameDataManager::m_MissionFileName, "Mission4");
    EXPECT_EQ(ShownItems(Window<Window_Bag>(WindowName::Window_Bag)), std::vector<std::string>{"Shell"});
    EXPECT_EQ(testing_support::OpenMissionIndex(), 3);
    // The title window is closed, yet its selection follows, so it will show the chapter last
    // entered when it opens again.
    EXPECT_EQ(Window<Window_Start>(WindowName::Window_Start)->m_SelectIndex, 3);
    EXPECT_FALSE(IsOpen(WindowName::Window_Start));
}

// A kill can land between any two writes: the last chapter never reaches the disk without its unlock.
TEST_F(GameManagerTest, AChapterChangeWritesTheLastChapterAndItsUnlockTogether) {
    ASSERT_TRUE(StartGame());
    AddTestItemRows();
    testing_support::AddTestPrefabs();
    auto* game = GameManager::Instance();
    game->StartMission(0);
    std::vector<std::string> settings;
    // Collects the full text of each settings write during the chapter change, in order, so the
    // states between the first and the last write can be checked too.
    engine::SetWriteObserverForTests([&](const std::string& path, std::string_view bytes) {
        if (path == dataDir() + "/Setting") settings.emplace_back(bytes);
    });
    game->GoTo(3, true);
    // The observer holds the local list by reference, so it must be taken off before the test
    // returns.
    engine::SetWriteObserverForTests(nullptr);
    // With no writes recorded, the loop below would pass without checking anything.
    ASSERT_FALSE(settings.empty());
    for (const auto& text : settings) {
        // The quotes are part of the search, so a longer key that merely begins with the same
        // letters doesn't match.
        const bool last = text.find(R"("LastMission")") != std::string::npos;
        const bool unlocked = text.find(R"("Mission3")") != std::string::npos;
        EXPECT_EQ(last, unlocked) << text;
    }
    // The very first write already ends its keys with both names, so there was no earlier write
    // holding one alone.
    EXPECT_NE(settings.front().find(R"("LastMission","Mission3"],"values":[)"), std::string::npos) << settings.front();
}

// A folder where the user record goes is not skipped in silence: the record cannot be saved, and the
// player is told so on screen.
TEST_F(GameManagerTest, AFolderInTheRecordsPlaceIsToldOnScreen) {
    ExpectError("kestrel.data");
    // The inner folder keeps the outer one from being empty, so a plain remove can't clear it
    // away.
    std::filesystem::create_directories(dataDir() + "/kestrel/kestrel.data/inside");
    ASSERT_TRUE(StartGame());
    UIRoot* root = UIRoot::Instance->get();
    ASSERT_TRUE(root);
    // The message bar is off after start-up, so finding it on later is due to the failed save.
    EXPECT_FALSE(root->m_TopMaskBg->enabled());
    // Gives the record something new to save; the failure is then shown in the next frame.
    Kestrel::Core::UserData::AddTotalTime(5);
    Step();
    EXPECT_TRUE(root->m_TopMaskBg->enabled());
    EXPECT_EQ(root->m_TopText->text, "Progress can't be saved: the save folder can't be written.");
    EXPECT_TRUE(log().Contains(dataDir() + "/kestrel/kestrel.data: a folder, not a file", engine::LogLevel::Error));
    EXPECT_TRUE(std::filesystem::is_directory(dataDir() + "/kestrel/kestrel.data/inside"));
}

TEST_F(GameManagerTest, BackToStartClosesTheChapterAndItsWindows) {
    ASSERT_TRUE(StartGame());
    testing_support::AddTestPrefabs();
    auto* game = GameManager::Instance();
    game->StartMission(0);
    game->BackToStart();
    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    EXPECT_FALSE(IsOpen(WindowName::Window_Bag));
    EXPECT_FALSE(IsOpen(WindowName::Window_Common));
    // -1 stands for no open chapter.
    EXPECT_EQ(testing_support::OpenMissionIndex(), -1);
}

// Music and effects take the same factor as the game clock, so slowed play also sounds slowed.
TEST_F(GameManagerTest, GameTimeScaleSetsTimeAndPitch) {
    ASSERT_TRUE(StartGame());
    GameManager::Instance()->GameTimeScale(0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->m_ASBGM->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->m_ASEffect->pitch(), 0.5f);
}

// The managers join the game manager's object on first use.
TEST_F(GameManagerTest, ManagersLiveOnTheGameManagersObject) {
    ASSERT_TRUE(StartGame());
    // All three managers must share this one object.
    engine::GameObject* host = GameManager::Instance()->gameObject();
    EXPECT_EQ(WindowManager::Instance()->gameObject(), host);
    EXPECT_EQ(SoundManager::Instance()->gameObject(), host);
    EXPECT_EQ(MissionManager::Instance()->gameObject(), host);
}

}  // namespace

namespace {

// A player whose saves cannot be written is told once, on screen, not at every failed write.
TEST_F(GameManagerTest, UnwritableSavesAreToldOnceOnScreen) {
    ExpectError("Setting");
    // Blocks the temporary file a save goes through. Setting's own path is free, yet its writes
    // fail, and the folder isn't empty, so it can't simply be removed.
    std::filesystem::create_directories(dataDir() + "/Setting.tmp/in-the-way");
    ASSERT_TRUE(StartGame());
    UIRoot* root = UIRoot::Instance->get();
    ASSERT_TRUE(root);
    // The writer meets the failure; the next frame tells it.
    engine::FlushFileWrites();
    Step();
    EXPECT_TRUE(root->m_TopMaskBg->enabled());
    EXPECT_EQ(root->m_TopText->text, "Progress can't be saved: the save folder can't be written.");
    // The message goes away by itself within this time, which lets the check below notice a second
    // one.
    StepSeconds(3.5);
    EXPECT_FALSE(root->m_TopMaskBg->enabled());
    // The folder is still in the way, so this write can't succeed either, but the player has
    // already been told.
    GameDataManager::SaveSetting("Mission3", "1");
    Step(2);
    EXPECT_FALSE(root->m_TopMaskBg->enabled()) << "told once per run";
}

}  // namespace
