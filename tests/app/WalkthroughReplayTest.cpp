// The walkthroughs replayed on the real game, from a fresh save, and through the app's command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/AppMain.h"
#include "app/Startup.h"
#include "devtools/walkthrough/WalkthroughPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "game/flow/AppConst.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/TipManager.h"
#include "tests/game/GameWorld.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

using devtools::Walkthrough;
using devtools::WalkthroughPlayer;

// Where the build put the app and its data.
std::string AppDir() { return testing_support::BuildDir() + "/app"; }
std::string Walks() { return testing_support::SourceDir() + "/content/walkthroughs"; }
std::string Chapter1() { return Walks() + "/Mission1.walk"; }

// The app run as a player starts it: the walkthroughs' waits are timed for the English texts, and
// the system language and screen that earlier tests set are no state of the app's.
class AppRun : public testing::Test {
protected:
    void SetUp() override { engine::Application::ResetForTests(); }
};
template <class Param>
class AppRunWith : public AppRun, public testing::WithParamInterface<Param> {};

class ReplayWorld : public testing_support::GameWorld {
protected:
    // Starts the game and replays the script to its end; false when it does not end.
    bool Replay(const std::optional<Walkthrough>& script) {
        if (!script) return false;
        replay = std::make_unique<WalkthroughPlayer>(*script, WalkthroughPlayer::Options{});
        app::Startup::Run();
        replay->Start();
        return WaitFor([&] { return replay->finished(); }, 20000);
    }
    std::unique_ptr<WalkthroughPlayer> replay;
};

TEST_F(ReplayWorld, ChapterOneFromAFreshSave) {
    std::string error;
    auto script = Walkthrough::Load(Chapter1(), error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(Replay(script));
    EXPECT_TRUE(replay->succeeded()) << replay->error();
    EXPECT_EQ(replay->stepsDone(), script->steps().size());
    EXPECT_TRUE(IsOpen(WindowName::Window_Bag));
    EXPECT_FALSE(IsOpen(WindowName::Window_Start));
    EXPECT_NE(SettingFile().find("LastMission"), std::string::npos) << "the chapter choice is saved";
}

// A later chapter's walkthrough plays the chapters before it, then its own, and leaves the next
// chapter open and unlocked.
struct LaterChapter {
    const char* file;
    const char* save;     // the chapter save open at the end
    const char* setting;  // the unlock written on the way out
};
void PrintTo(const LaterChapter& c, std::ostream* os) { *os << c.file << ": save " << c.save; }

class LaterChapters : public ReplayWorld, public testing::WithParamInterface<LaterChapter> {};

TEST_P(LaterChapters, FromAFreshSaveToTheNextChapter) {
    std::string error;
    auto script = Walkthrough::Load(Walks() + "/" + GetParam().file, error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(Replay(script));
    EXPECT_TRUE(replay->succeeded()) << replay->error();
    EXPECT_EQ(replay->stepsDone(), script->steps().size());
    EXPECT_EQ(*GameDataManager::m_MissionFileName, GetParam().save);
    EXPECT_TRUE(GameDataManager::GetSetttingData(GetParam().setting, false));
}

INSTANTIATE_TEST_SUITE_P(Game, LaterChapters, testing::Values(LaterChapter{"Mission2.walk", "Mission3", "Mission2"},
                                         LaterChapter{"Mission3.walk", "Mission4", "Mission3"},
                                         LaterChapter{"Mission4.walk", "Mission5", "Mission4"}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 8); });

struct BadScript {
    const char* label;
    const char* steps;  // after the title screen is up
    size_t failedStep;
    const char* why;
};
void CaseDetail(const BadScript& c, std::ostream& os) { os << "fails at step " << c.failedStep; }

class ReplayFailures : public ReplayWorld, public testing::WithParamInterface<BadScript> {};

TEST_P(ReplayFailures, NameTheFailingStep) {
    std::string error;
    auto script = Walkthrough::Parse(std::string("wait window Window_Start within 3000\n") + GetParam().steps, "bad.walk", error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(Replay(script));
    EXPECT_FALSE(replay->succeeded());
    EXPECT_EQ(replay->failedStep(), GetParam().failedStep) << replay->error();
    EXPECT_NE(replay->error().find(GetParam().why), std::string::npos) << replay->error();
}


INSTANTIATE_TEST_SUITE_P(
    Game, ReplayFailures,
    testing::Values(
        BadScript{"unknownPath", "tap UIRoot/WindowDown/Window_Start/BtnNope within 5", 2,
                  "no object at 'UIRoot/WindowDown/Window_Start/BtnNope'"},
        BadScript{"inactiveObject", "tap UIRoot/WindowDown/Window_Start/MissionSelectPanel/BtnPlay within 5", 2,
                  "MissionSelectPanel/BtnPlay' is inactive"},
        BadScript{"windowNeverOpens", "wait window Window_Setting within 30", 2,
                  "not met within 30 frames: window Window_Setting is not open"},
        BadScript{"settingNotSaved", "expect setting Mission1Finish 1", 2, "setting Mission1Finish is not saved"},
        BadScript{"flagNotSaved", "tap UIRoot/WindowDown/Window_Start/BtnStart\nexpect flag SetM1Broom", 3,
                  "flag SetM1Broom is not saved in Mission1"},
        BadScript{"itemNotHeld", "tap UIRoot/WindowDown/Window_Start/BtnStart\nselect M1Broom within 5", 3,
                  "the bag holds no 'M1Broom'"},
        BadScript{"bagNotYetOpen", "select M1Broom within 5", 2, "the bag window is not open"},
        BadScript{"noChatToType", "wait typed within 5", 2, "the chat window is not open"},
        BadScript{"chatStillTyping",
                  "tap UIRoot/WindowDown/Window_Start/BtnStart\nwait window Window_Chat\nexpect typed", 4,
                  "the chat line is typing"},
        BadScript{"wrongChapter", "tap UIRoot/WindowDown/Window_Start/BtnStart\nwait window Window_Bag\nexpect chapter Mission2",
                  4, "the loaded chapter save is 'Mission1'"}),
    [](const auto& info) { return info.param.label; });

// The app's exit status and what it prints.
struct CliRun {
    const char* label;
    const char* script;  // written to a file; null for a file that is not there
    std::vector<std::string> extra;
    int status;
    const char* stderrPart;
};
void CaseDetail(const CliRun& c, std::ostream& os) { os << "status " << c.status; }

class WalkthroughCli : public AppRunWith<CliRun> {};

TEST_P(WalkthroughCli, ExitsZeroOnlyWhenTheEndIsReached) {
    testing_support::TempDir dir;
    std::string file = dir.path() + "/test.walk";
    if (GetParam().script) {
        ASSERT_TRUE(engine::WriteFileNow(file, GetParam().script));
    }
    std::vector<std::string> args{"--headless", "--data", dir.path() + "/data", "--walkthrough", file};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    testing::internal::CaptureStderr();
    int status = app::AppMain(args, AppDir());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, GetParam().status) << err;
    EXPECT_NE(err.find(GetParam().stderrPart), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WalkthroughCli,
    testing::Values(CliRun{"passes", "wait window Window_Start within 3000\ntap UIRoot/WindowDown/Window_Start/BtnStart\n"
                                     "wait window Window_Bag\n",
                           {}, 0, ""},
                    CliRun{"failingStep", "wait window Window_Start within 3000\nwait window Window_Setting within 20\n", {}, 1,
                           "walkthrough failed at step 2 (line 2: wait window Window_Setting within 20): not met"},
                    CliRun{"runStopsFirst", "wait frames 100\n", {"--frames", "10"}, 1,
                           "step 1 (line 1: wait frames 100): the run stopped after 10 frames"},
                    CliRun{"malformedLine", "wait window Window_Start\ntap\n", {}, 2, "test.walk:2: usage: tap PATH"},
                    CliRun{"missingFile", nullptr, {}, 2, "cannot read the walkthrough"}),
    [](const auto& info) { return info.param.label; });

// Chapter 1 in two runs of the app on one data folder: the first quits at the walkthrough's
// "# Halfway" line (the mouse-hole trap set, its key not taken), the second starts again from the
// title screen and finishes the chapter from the saves alone.
class WalkthroughRestart : public AppRun {};

TEST_F(WalkthroughRestart, ChapterOneFinishesAfterAQuitHalfway) {
    auto text = engine::ReadFile(Chapter1());
    ASSERT_TRUE(text);
    const size_t halfway = text->find("\n# Halfway");
    const std::string titleEnd = "expect chapter Mission1\n";
    const size_t title = text->find(titleEnd);
    ASSERT_NE(halfway, std::string::npos);
    ASSERT_NE(title, std::string::npos);
    ASSERT_LT(title, halfway);
    const std::string firstHalf = text->substr(0, halfway + 1);
    const std::string secondHalf = text->substr(0, title + titleEnd.size()) + text->substr(halfway + 1);

    testing_support::TempDir dir;
    const std::string data = dir.path() + "/data";
    auto run = [&](const std::string& name, const std::string& script) {
        std::string file = dir.path() + "/" + name;
        EXPECT_TRUE(engine::WriteFileNow(file, script));
        testing::internal::CaptureStderr();
        int status = app::AppMain({"--headless", "--data", data, "--walkthrough", file}, AppDir());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0) << name << ": " << err;
    };
    run("first.walk", firstHalf);
    auto save = engine::ReadFile(data + "/Mission1");
    ASSERT_TRUE(save);
    EXPECT_NE(save->find("SetM1MouseTrap"), std::string::npos);
    EXPECT_EQ(save->find("GetM1Key"), std::string::npos) << "the key is taken after the restart";
    auto settings = engine::ReadFile(data + "/Setting");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->find("Mission1Finish"), std::string::npos);

    run("second.walk", secondHalf);
    settings = engine::ReadFile(data + "/Setting");
    ASSERT_TRUE(settings);
    EXPECT_NE(settings->find("Mission1Finish"), std::string::npos);
}

// The last chapter's walkthrough and the whole game's end in the ending: back on the title screen,
// the store page opened once (on a recording opener, not a browser).
class EndingWalks : public ReplayWorld, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        ReplayWorld::SetUp();
        engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }
    // The opener outlives the test otherwise: later runs in this process would call into it.
    void TearDown() override {
        engine::Application::SetUrlOpener(nullptr);
        ReplayWorld::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_P(EndingWalks, EndOnTheTitleWithTheStoreLinkOpenedOnce) {
    std::string error;
    auto script = Walkthrough::Load(Walks() + "/" + GetParam(), error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(Replay(script));
    EXPECT_TRUE(replay->succeeded()) << replay->error();
    EXPECT_EQ(replay->stepsDone(), script->steps().size());
    Step(120);  // a second link would come after the ending's last call
    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
    EXPECT_EQ(opened, std::vector<std::string>{AppConst::LikeUrl()});
    for (const char* chapter : {"Mission1", "Mission2", "Mission3", "Mission4"})
        EXPECT_TRUE(GameDataManager::GetSetttingData(chapter, false)) << chapter;
}

INSTANTIATE_TEST_SUITE_P(Game, EndingWalks, testing::Values("Mission5.walk", "Game.walk"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

// A later chapter in two runs on one data folder: the first plays up to the "# Halfway" line of
// its walkthrough (the chapters before it included), the second comes back through the title
// screen's chapter picker and finishes the chapter from the saves alone.
struct RestartCase {
    const char* file;
    const char* chapter;  // the chapter's save
    const char* doneFlag;   // saved in the first half
    const char* laterFlag;  // saved only in the second half
    const char* unlock;     // the setting the way out writes; null: the ending, which writes none
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.file << ": chapter " << c.chapter; }

class WalkthroughRestartLater : public AppRunWith<RestartCase> {};

TEST_P(WalkthroughRestartLater, FinishesAfterAQuitHalfway) {
    const RestartCase& c = GetParam();
    auto text = engine::ReadFile(Walks() + "/" + c.file);
    ASSERT_TRUE(text);
    const size_t halfway = text->find("\n# Halfway");
    ASSERT_NE(halfway, std::string::npos);
    // The halves run from a temporary folder: includes name the shipped files.
    std::string firstHalf = text->substr(0, halfway + 1);
    for (size_t at = 0; (at = firstHalf.find("include ", at)) != std::string::npos; at += 8)
        firstHalf.insert(at + 8, Walks() + "/");
    const std::string secondHalf = std::string("wait window Window_Start within 3000\n"
                                               "tap UIRoot/WindowDown/Window_Start/BtnStart\n"
                                               "tap UIRoot/WindowDown/Window_Start/MissionSelectPanel/BtnPlay\n"
                                               "wait window Window_Common\n"
                                               "expect chapter ") +
                                   c.chapter + "\n" + text->substr(halfway + 1);

    testing_support::TempDir dir;
    const std::string data = dir.path() + "/data";
    auto run = [&](const std::string& name, const std::string& script) {
        std::string file = dir.path() + "/" + name;
        EXPECT_TRUE(engine::WriteFileNow(file, script));
        testing::internal::CaptureStderr();
        int status = app::AppMain({"--headless", "--data", data, "--walkthrough", file}, AppDir());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0) << name << ": " << err;
    };
    run("first.walk", firstHalf);
    auto save = engine::ReadFile(data + "/" + c.chapter);
    ASSERT_TRUE(save);
    EXPECT_NE(save->find(c.doneFlag), std::string::npos);
    EXPECT_EQ(save->find(c.laterFlag), std::string::npos);
    auto settings = engine::ReadFile(data + "/Setting");
    ASSERT_TRUE(settings);
    if (c.unlock) {
        EXPECT_EQ(settings->find("\"" + std::string(c.unlock) + "\""), std::string::npos);
    }

    run("second.walk", secondHalf);
    settings = engine::ReadFile(data + "/Setting");
    ASSERT_TRUE(settings);
    if (c.unlock) {
        EXPECT_NE(settings->find("\"" + std::string(c.unlock) + "\""), std::string::npos);
    }
    save = engine::ReadFile(data + "/" + c.chapter);
    ASSERT_TRUE(save);
    EXPECT_NE(save->find(c.laterFlag), std::string::npos) << "the second run finished the chapter from the saves";
}

INSTANTIATE_TEST_SUITE_P(Game, WalkthroughRestartLater,
                         testing::Values(RestartCase{"Mission2.walk", "Mission2", "SetM2BirdFood", "DropM2Bucket", "Mission2"},
                                         RestartCase{"Mission3.walk", "Mission3", "OpenM4GameBox", "SetM4Pineapple", "Mission3"},
                                         RestartCase{"Mission4.walk", "Mission4", "GetM3Map", "GetM3FishWorm", "Mission4"},
                                         RestartCase{"Mission5.walk", "Mission5", "GetM5Key3", "GetM5Key4", nullptr}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 8); });

// With no display and nothing asked, the app plays the whole-game walkthrough that the build installed.
class WalkthroughDefault : public AppRun {};

TEST_F(WalkthroughDefault, AHeadlessRunReplaysTheWholeGame) {
    testing_support::TempDir dir;
    testing::internal::CaptureStdout();
    int status = app::AppMain({"--headless", "--data", dir.path()}, AppDir());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("replaying Game.walk"), std::string::npos) << out;
    EXPECT_NE(out.find("[1/"), std::string::npos) << "each step is printed";
    EXPECT_NE(out.find("walkthrough Game.walk: all"), std::string::npos) << out;
}

// Hint rows stand in the order the chapters are played: replaying the whole game, a row's step is
// never done while an earlier row of its chapter is still open, so the hint on sale (the first
// open row) is always about the next step still to take.
TEST_F(ReplayWorld, HintsAreSoldInTheOrderOfPlay) {
    std::string error;
    auto script = Walkthrough::Load(Walks() + "/Mission5.walk", error);  // plays every chapter
    ASSERT_TRUE(script) << error;
    replay = std::make_unique<WalkthroughPlayer>(*script, WalkthroughPlayer::Options{});
    app::Startup::Run();
    replay->Start();
    std::map<std::string, std::string> faults;      // by row
    std::map<int, std::vector<std::string>> played;  // the rows of each chapter in the order they were done
    auto check = [&] {
        const std::string& file = *GameDataManager::m_MissionFileName;
        TipManager* tips = TipManager::Get();
        if (!tips || file.rfind("Mission", 0) != 0) return;
        const int chapter = std::atoi(file.c_str() + 7);
        const std::vector<TipsInfo> rows = tips->GetNowMissionAllTipsInfo(chapter);
        if (rows.empty()) return;
        std::vector<std::string>& order = played[chapter];
        const TipsInfo* open = nullptr;
        for (const TipsInfo& row : rows) {
            const bool done = TipManager::IsConditionMet(row.Condition);
            if (done && std::find(order.begin(), order.end(), row.ID) == order.end()) order.push_back(row.ID);
            if (!done && !open) open = &row;
            if (done && open && !faults.count(row.ID)) {
                const size_t at = std::min(replay->stepsDone(), script->steps().size() - 1);
                faults[row.ID] = "row " + row.ID + " is done while " + open->ID + " is on sale (by '" +
                                 script->steps()[at].text + "')";
            }
        }
        const TipsInfo* sold = tips->FirstOffered(chapter);
        if (open && sold && sold->ID != open->ID) faults["sale"] = "the hint on sale is not the first open row";
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            check();
            return replay->finished();
        },
        20000));
    EXPECT_TRUE(replay->succeeded()) << replay->error();
    EXPECT_EQ(played.size(), 5u) << "every chapter's rows were watched";
    for (const auto& [row, fault] : faults) ADD_FAILURE() << fault;
    if (!faults.empty())
        for (const auto& [chapter, order] : played)
            ADD_FAILURE() << "chapter " << chapter << " played its rows as: " << testing::PrintToString(order);
}

}  // namespace
