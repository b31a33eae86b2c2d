#include <gtest/gtest.h>

#include "engine/frontend/Gui.h"
#include "engine/input/Input.h"

#include <string>
#include <vector>

#include <filesystem>

#include "devtools/walkthrough/Walkthrough.h"
#include "devtools/walkthrough/WalkthroughPlayer.h"
#include "engine/core/FileIO.h"
#include "engine/core/Random.h"
#include "engine/input/TouchScript.h"
#include "engine/ui/EventHandlers.h"
#include "tests/engine/ui/UiWorld.h"
#include "tests/support/CasePrinter.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::operator<<;

using devtools::WalkCondition;
using devtools::Walkthrough;
using devtools::WalkthroughPlayer;
using devtools::WalkStep;
using engine::PointerEventData;

struct BadLine {
    const char* name;
    const char* script;
    const char* where;  // "name:line"
    const char* why;
};
void CaseDetail(const BadLine& c, std::ostream& os) { os << "at " << c.where; }

class WalkthroughParse : public testing::TestWithParam<BadLine> {};

TEST_P(WalkthroughParse, NamesTheLineAndTheFault) {
    std::string error;
    auto w = Walkthrough::Parse(GetParam().script, "bad.walk", error);
    EXPECT_FALSE(w);
    EXPECT_EQ(error.rfind(std::string(GetParam().where) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WalkthroughParse,
    testing::Values(BadLine{"UnknownStep", "tapp A", "bad.walk:1", "unknown step 'tapp'"},
                    BadLine{"TapWithoutPath", "# start\n\ntap A\ntap", "bad.walk:4", "usage: tap PATH"},
                    BadLine{"TapTwoPaths", "tap A B", "bad.walk:1", "usage: tap PATH"},
                    BadLine{"WithinInWords", "tap A within ten", "bad.walk:1", "within is not a whole number"},
                    BadLine{"WithinZero", "tap A within 0", "bad.walk:1", "can never be met"},
                    BadLine{"QuoteNotClosed", "tap \"A B", "bad.walk:1", "quote is not closed"},
                    BadLine{"DragOnePath", "drag A", "bad.walk:1", "usage: drag FROM TO"},
                    BadLine{"DragZeroFrames", "drag A B frames 0", "bad.walk:1", "1 to 600 frames"},
                    BadLine{"ReleaseWithPaths", "release A B", "bad.walk:1", "usage: release"},
                    BadLine{"WaitWithoutCondition", "wait", "bad.walk:1", "condition is missing"},
                    BadLine{"WaitUnknownWindow", "wait window Window_Nope", "bad.walk:1",
                            "no window is named 'Window_Nope'"},
                    BadLine{"WaitSettingWithoutValue", "wait setting Gold", "bad.walk:1", "usage: setting KEY VALUE"},
                    BadLine{"WaitUnknownCondition", "wait colour red", "bad.walk:1", "unknown condition 'colour'"},
                    BadLine{"WaitNotFrames", "wait not frames 3", "bad.walk:1", "cannot be waited for"},
                    BadLine{"WaitNegativeSeconds", "wait seconds -1", "bad.walk:1", "not a number"},
                    BadLine{"ExpectFrames", "expect frames 3", "bad.walk:1", "is a wait, not a check"},
                    BadLine{"ExpectWithin", "expect flag A within 5", "bad.walk:1", "does not wait"},
                    BadLine{"KeyWithoutName", "key", "bad.walk:1", "usage: key NAME"},
                    BadLine{"KeyUnknown", "key Shift", "bad.walk:1", "unknown key 'Shift'"},
                    BadLine{"KeyWithin", "key Escape within 3", "bad.walk:1", "does not wait"},
                    BadLine{"SeedWithoutNumber", "seed", "bad.walk:1", "usage: seed N"},
                    BadLine{"SeedNegative", "seed -3", "bad.walk:1", "the seed is not a whole number"},
                    BadLine{"SeedAboveUint32", "seed 4294967296", "bad.walk:1", "above 4294967295"},
                    BadLine{"SeedWithin", "seed 4 within 3", "bad.walk:1", "does not wait"},
                    BadLine{"IncludeFromText", "include a.walk", "bad.walk:1",
                            "needs a walkthrough loaded from a file"},
                    BadLine{"IncludeWithoutFile", "include", "bad.walk:1", "usage: include FILE"},
                    BadLine{"OnlyAComment", "# only a comment\n", "bad.walk", "has no steps"}),
    [](const auto& info) { return std::string(info.param.name); });

// An include splices the other file's steps in its place, relative to the including file, at any
// depth; a file that includes itself, directly or not, and a missing file are errors naming the line.
TEST(WalkthroughInclude, SplicesStepsAndRefusesCycles) {
    testing_support::TempDir dir;
    const std::string root = dir.path();
    std::filesystem::create_directories(root + "/sub");
    ASSERT_TRUE(engine::WriteFileNow(root + "/sub/first.walk", "tap A\ninclude ../second.walk\n"));
    ASSERT_TRUE(engine::WriteFileNow(root + "/second.walk", "# second\ntap B\n"));
    ASSERT_TRUE(engine::WriteFileNow(root + "/main.walk", "include sub/first.walk\ntap C\n"));
    std::string error;
    auto w = Walkthrough::Load(root + "/main.walk", error);
    ASSERT_TRUE(w) << error;
    ASSERT_EQ(w->steps().size(), 3u);
    EXPECT_EQ(w->steps()[0].path, "A");
    EXPECT_EQ(w->steps()[1].path, "B");
    EXPECT_EQ(w->steps()[1].text, "first.walk:2: second.walk:2: tap B");
    EXPECT_EQ(w->steps()[1].line, 1) << "the line of the include in the loaded file";
    EXPECT_EQ(w->steps()[2].path, "C");
    EXPECT_EQ(w->steps()[2].line, 2);

    ASSERT_TRUE(engine::WriteFileNow(root + "/second.walk", "include main.walk\n"));
    EXPECT_FALSE(Walkthrough::Load(root + "/main.walk", error));
    EXPECT_NE(error.find("includes itself"), std::string::npos) << error;
    EXPECT_EQ(error.rfind("main.walk:1: ", 0), 0u) << error;

    ASSERT_TRUE(engine::WriteFileNow(root + "/main.walk", "tap C\ninclude gone.walk\n"));
    EXPECT_FALSE(Walkthrough::Load(root + "/main.walk", error));
    EXPECT_NE(error.find("main.walk:2: "), std::string::npos) << error;
    EXPECT_NE(error.find("cannot read the walkthrough"), std::string::npos) << error;
}

TEST(WalkthroughParseGood, StepsKeepTheirLinesWordsAndOptions) {
    std::string error;
    auto w = Walkthrough::Parse(
        "\xEF\xBB\xBF# title\r\n"
        "tap \"Root/A B\" within 30   # quoted\n"
        "drag Root/From Root/To frames 20 within 7\n"
        "release\n"
        "select M1Knife\n"
        "wait not setting Mission1Finish 1\n"
        "wait seconds 1.5\n",
        "good.walk", error);
    ASSERT_TRUE(w) << error;
    const auto& s = w->steps();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].kind, WalkStep::Kind::Tap);
    EXPECT_EQ(s[0].path, "Root/A B");
    EXPECT_EQ(s[0].budget, 30u);
    EXPECT_EQ(s[0].line, 2);
    // The stored text keeps the quotes but loses the trailing comment and the spaces before it,
    // while path holds the name without quotes.
    EXPECT_EQ(s[0].text, "tap \"Root/A B\" within 30");
    EXPECT_EQ(s[1].to, "Root/To");
    EXPECT_EQ(s[1].dragFrames, 20);
    EXPECT_EQ(s[1].budget, 7u);
    EXPECT_TRUE(s[2].path.empty());
    EXPECT_EQ(s[3].kind, WalkStep::Kind::Select);
    // A step without a within option gets the default budget.
    EXPECT_EQ(s[3].budget, Walkthrough::kDefaultBudget);
    EXPECT_EQ(s[4].condition.kind, WalkCondition::Kind::Setting);
    EXPECT_TRUE(s[4].condition.negate);
    EXPECT_EQ(s[4].condition.value, "1");
    EXPECT_DOUBLE_EQ(s[5].condition.seconds, 1.5);
}

// Touchable writes through this pointer without checking it, so it must point to a list whenever
// events can arrive. WalkWorld sets it in SetUp and clears it after the base world is torn down.
std::vector<std::string>* g_events = nullptr;

// Records the pointer events it takes as "Name.Kind".
class Touchable : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerClickHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    engine::Vector2 lastDrag;
    void OnPointerDown(PointerEventData&) override { Log("Down"); }
    void OnPointerUp(PointerEventData&) override { Log("Up"); }
    void OnPointerClick(PointerEventData&) override { Log("Click"); }
    void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        lastDrag = e.position;
        // Drag events in a row become one entry, so the expected list does not depend on the
        // number of frames. The position is stored each time before this test. The empty check
        // comes first because back() on an empty vector is undefined.
        if (g_events->empty() || g_events->back() != name() + ".Drag") Log("Drag");
    }
    void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }

private:
    void Log(const char* kind) { g_events->push_back(name() + "." + kind); }
};

// A canvas with a button A, a drop place B, a hidden C and a button D under a cover.
class WalkWorld : public testing_support::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        g_events = &events;
        // A and D record events; B is only a place to drop on. Cover is made after D at the same
        // centre and is twice as wide and high, so it lies on top and takes D's pointer hits.
        Box("A", canvas, {-300, 0}, {100, 100})->gameObject()->AddComponent<Touchable>();
        Box("B", canvas, {300, 0}, {100, 100});
        Box("C", canvas, {0, 200}, {100, 100})->gameObject()->SetActive(false);
        Box("D", canvas, {0, -200}, {100, 100})->gameObject()->AddComponent<Touchable>();
        Box("Cover", canvas, {0, -200}, {200, 200});
    }
    void TearDown() override {
        UiWorld::TearDown();
        g_events = nullptr;
    }

    // Runs a script to its end; false when it does not end within maxFrames.
    bool Replay(const std::string& text, uint64_t maxFrames = 2000) {
        // The result says only that the script ended, not that it went well; callers ask
        // succeeded() for that. A script that fails to parse counts as a test failure at once.
        // Reports and events pile up over several calls in one test.
        std::string error;
        auto script = Walkthrough::Parse(text, "test.walk", error);
        if (!script) {
            ADD_FAILURE() << error;
            return false;
        }
        WalkthroughPlayer::Options o;
        o.report = [this](const std::string& line) { reports.push_back(line); };
        // The player is kept in the fixture, so a test can run more frames after this returns
        // false and look at its error later. A new call replaces the old player.
        replay = std::make_unique<WalkthroughPlayer>(std::move(*script), o);
        replay->Start();
        return StepUntil([&] { return replay->finished(); }, maxFrames);
    }

    std::vector<std::string> events;
    std::vector<std::string> reports;
    std::unique_ptr<WalkthroughPlayer> replay;
};

// A seed step makes the game's random numbers repeat from there.
TEST_F(WalkWorld, SeedRepeatsTheRandomNumbers) {
    ASSERT_TRUE(Replay("seed 42\n"));
    ASSERT_TRUE(replay->succeeded()) << replay->error();
    std::vector<int> first;
    // The numbers are drawn after the script has ended, so the seed has to outlast the player. The
    // same seed must give the same eight numbers, and seed 43 a different row.
    for (int i = 0; i < 8; ++i) first.push_back(engine::Random::Range(0, 1000));
    ASSERT_TRUE(Replay("seed 42\n"));
    std::vector<int> again;
    for (int i = 0; i < 8; ++i) again.push_back(engine::Random::Range(0, 1000));
    EXPECT_EQ(first, again);
    ASSERT_TRUE(Replay("seed 43\n"));
    std::vector<int> other;
    for (int i = 0; i < 8; ++i) other.push_back(engine::Random::Range(0, 1000));
    EXPECT_NE(first, other);
}

TEST_F(WalkWorld, TapsPressesAndDragsGoThroughTheEventSystem) {
    ASSERT_TRUE(Replay("tap Canvas/A\n"
                       "press Canvas/A\n"
                       "release\n"
                       "drag Canvas/A Canvas/B frames 6\n"));
    EXPECT_TRUE(replay->succeeded()) << replay->error();
    EXPECT_EQ(replay->stepsDone(), 4u);
    // A press followed by a release without a path gives the same three events as a tap. The drag
    // ends with Up before EndDrag and gives no Click.
    EXPECT_EQ(events, (std::vector<std::string>{"A.Down", "A.Up", "A.Click", "A.Down", "A.Up", "A.Click", "A.Down",
                                                "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag"}));
    auto* a = engine::TouchScript::FindPath("Canvas/A")->GetComponent<Touchable>();
    // The last drag event lies exactly on the target, so the movement does not stop a frame short
    // of B.
    EXPECT_EQ(a->lastDrag, ScreenPointOf("Canvas/B"));
    // Each of the four steps gives one report, and the closing line makes five.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[3], "[4/4] line 4: drag Canvas/A Canvas/B frames 6");
    EXPECT_EQ(reports[4], "walkthrough test.walk: all 4 steps done");
}

// A key step presses in one frame and releases in the next.
class KeyWatcher : public engine::Behaviour {
public:
    std::vector<std::string>* seen = nullptr;
    void Update() override {
        // Escape is looked at before M in a frame, so Esc.Up is recorded ahead of M.Down even when
        // both happen in the same one.
        for (auto [k, n] : {std::pair{engine::KeyCode::Escape, "Esc"}, std::pair{engine::KeyCode::M, "M"}}) {
            if (engine::Input::GetKeyDown(k)) seen->push_back(std::string(n) + ".Down");
            if (engine::Input::GetKeyUp(k)) seen->push_back(std::string(n) + ".Up");
        }
    }
};

TEST_F(WalkWorld, KeysArePressedAndReleased) {
    auto* watcher = engine::GameObject::Create("Keys")->AddComponent<KeyWatcher>();
    // The list is set before the first frame runs, because Update uses the pointer without a
    // check.
    watcher->seen = &events;
    ASSERT_TRUE(Replay("key Escape\nkey M\n"));
    EXPECT_TRUE(replay->succeeded()) << replay->error();
    EXPECT_EQ(events, (std::vector<std::string>{"Esc.Down", "Esc.Up", "M.Down", "M.Up"}));
}

TEST_F(WalkWorld, TapsReachButtonsOfTheImmediateModeGui) {
    int clicks = 0;
    // The gui: prefix makes a tap look for a button label instead of an object path. The handler
    // captures clicks by reference, so it is removed before the test returns.
    auto id = engine::Gui::AddHandler([&] {
        if (engine::Gui::Button({100, 100, 120, 40}, "Go")) ++clicks;
    });
    ASSERT_TRUE(Replay("tap gui:Go\n"));
    EXPECT_TRUE(replay->succeeded()) << replay->error();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Replay("tap gui:Stop within 5\n", 50) && replay->succeeded());
    EXPECT_NE(replay->error().find("no GUI button labelled 'Stop'"), std::string::npos) << replay->error();
    engine::Gui::RemoveHandler(id);
}

TEST_F(WalkWorld, AnActionWaitsForItsObjectToBecomeReachable) {
    // With a limit of one frame Replay returns while the tap is still waiting under the cover.
    // Twenty more frames pass without an event and well inside the budget of 100; then the cover
    // goes and the tap gets through.
    EXPECT_FALSE(Replay("tap Canvas/D within 100\n", 1));
    Step(20);
    EXPECT_TRUE(events.empty());
    engine::TouchScript::FindPath("Canvas/Cover")->SetActive(false);
    ASSERT_TRUE(StepUntil([&] { return replay->finished(); }, 10));
    EXPECT_TRUE(replay->succeeded()) << replay->error();
    EXPECT_EQ(events, (std::vector<std::string>{"D.Down", "D.Up", "D.Click"}));
}

TEST_F(WalkWorld, WaitsCountFramesAndSecondsOfGameTime) {
    const uint64_t start = player().time().frameCount;
    ASSERT_TRUE(Replay("wait frames 30\nwait seconds 1\n"));
    EXPECT_TRUE(replay->succeeded());
    // One second of game time is 60 frames in this world, so the total is 1 + 30 + 60 = 91.
    EXPECT_EQ(player().time().frameCount - start, 91u) << "one frame to start, 30, then 60";
}

struct BadRun {
    const char* script;
    size_t failedStep;
    const char* why;
};
void PrintTo(const BadRun& c, std::ostream* os) { *os << "fails at step " << c.failedStep << ": " << c.why; }

// WalkWorld is a plain fixture, so the parameter comes in through WithParamInterface as a second
// base.
class WalkFailures : public WalkWorld, public testing::WithParamInterface<BadRun> {};

TEST_P(WalkFailures, StopAtTheFailingStepAndSayWhy) {
    // A failing script still finishes, so Replay returns true here; false would mean that the
    // player never stopped.
    ASSERT_TRUE(Replay(GetParam().script));
    EXPECT_FALSE(replay->succeeded());
    EXPECT_EQ(replay->failedStep(), GetParam().failedStep);
    EXPECT_NE(replay->error().find(GetParam().why), std::string::npos) << replay->error();
    EXPECT_EQ(replay->stepsDone(), GetParam().failedStep - 1);
    EXPECT_NE(reports.back().find("failed at step " + std::to_string(GetParam().failedStep)), std::string::npos);
}

// Short budgets let the waiting steps fail within a few frames. In the case with two waits the
// first succeeds, so the failure must name step 2 and the state of the object it waited for.
INSTANTIATE_TEST_SUITE_P(
    Scripts, WalkFailures,
    testing::Values(BadRun{"tap Canvas/A\ntap Canvas/Nope within 5", 2, "(line 2: tap Canvas/Nope within 5): no object at 'Canvas/Nope'"},
                    BadRun{"tap Canvas/C within 5", 1, "'Canvas/C' is inactive"},
                    BadRun{"tap Canvas/D within 5", 1, "'Canvas/Cover' is on top of 'Canvas/D'"},
                    BadRun{"drag Canvas/A Canvas/C within 5", 1, "no active object with a box at 'Canvas/C'"},
                    BadRun{"release Canvas/Nope", 1, "no active object with a box at 'Canvas/Nope'"},
                    BadRun{"wait frames 2\nwait active Canvas/C within 40", 2, "not met within 40 frames: 'Canvas/C' is inactive"},
                    BadRun{"expect not active Canvas/A", 1, "expected not: 'Canvas/A' is active"},
                    BadRun{"expect reachable Canvas/D", 1, "is on top of"},
                    BadRun{"select M1Knife within 5", 1, "the bag window is not open"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The budget counts from the step's start, so a wait fails exactly when its frames are spent.
TEST_F(WalkWorld, AWaitFailsWhenItsBudgetIsSpent) {
    // One frame goes to starting, as in the wait test above, so after 40 frames the wait is still
    // open and the 41st ends it.
    EXPECT_FALSE(Replay("wait active Canvas/C within 40\n", 40));
    Step(1);
    EXPECT_TRUE(replay->finished());
    EXPECT_EQ(replay->failedStep(), 1u);
}

}  // namespace
