/*
 * Checks the developer panel from the bottom up: path splitting, filing of entries into nested
 * pages, column layout, and then the running panel under simulated keys, taps and typed text. The
 * fixture picks the kind of build through a resource override, and tests of the running panel call
 * Start, which initialises the manager and runs a frame. Checks of what is on screen read the GUI
 * command list of the last pass, so a change is visible only after another frame. Panel, viewer
 * and manager are reached through static calls, which is why some tests reset, hide or dispose
 * them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "devtools/panel/DevBase_Main.h"
#include "devtools/panel/DevButtonBack.h"
#include "devtools/panel/DevButtonDelegate.h"
#include "devtools/panel/DevButtonNext.h"
#include "devtools/panel/DevGUIRenderer.h"
#include "devtools/panel/DevInput.h"
#include "devtools/panel/DevLabel.h"
#include "devtools/panel/DevLogViewer.h"
#include "devtools/panel/DevPannel.h"
#include "devtools/panel/DevUtility.h"
#include "devtools/panel/DevViewMaker.h"
#include "devtools/panel/DevelopeManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/frontend/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/BuildSetting.h"
#include "services/sdk/Tools.h"
#include "tests/engine/ui/UiWorld.h"
#include "tests/foundation/KestrelWorld.h"

using namespace Kestrel::Develope;

namespace {

// The names keep the order in which the page holds its entries, so comparing this list checks the
// filing order too, and an entry filed twice would appear twice.
std::vector<std::string> Names(const IDevGUIContainer& page) {
    std::vector<std::string> names;
    for (const auto& c : page.GetContents()) names.push_back(c->NameID());
    return names;
}

// Follows one level of the page tree: the named entry must be a DevButtonNext, and NextPannel is
// the page behind it. A missing name or an entry of another kind gives null, so callers assert the
// result first.
std::shared_ptr<IDevGUIContainer> Page(const IDevGUIContainer& parent, const std::string& name) {
    auto next = std::dynamic_pointer_cast<DevButtonNext>(parent.FindChild(name));
    return next ? next->NextPannel() : nullptr;
}

// A page class of the tests, filed beside the main page.
class TestPage : public DevelopeButtonRegister {
public:
    // With the fold root below, x/y is filed as tools/x/y, so the root page gains only the folder
    // tools from this class.
    void Init() override { AddDelegateButton("x/y", [] {}); }
    std::string foldRoot() const override { return "tools"; }
    // Pages initialise in ascending index order, and -1000 is one below the main page's -999,
    // which puts this page first.
    int index() const override { return -1000; }
};

// An entry whose drawing fails on each call. The counter goes up before the throw, so it counts
// attempts to draw.
class ThrowingEntry : public IDevGUIRenderer {
public:
    int draws = 0;
    std::string NameID() const override { return "boom"; }
    void OnGUI(engine::Rect) override {
        ++draws;
        throw std::runtime_error("drawing failed");
    }
};

class DevPanel : public testing_support::KestrelWorld {
protected:
    // The base world is set up first and a developer build is the default. A test of the other
    // build calls Build(false) before Start.
    void SetUp() override {
        KestrelWorld::SetUp();
        Build(true);
    }
    // Only the db number in the BuildSet text differs between the two builds. The override is
    // placed before the resets, so settings read again after them come from the new text.
    static void Build(bool dev) {
        engine::Resources::SetOverride("BuildSet", dev ? R"({"db":500})" : R"({"db":0})");
        Kestrel::Core::BuildSetting::ResetForTests();
        K_SDK::Tools::ResetForTests();
    }
    DevelopeManager* Start() {
        DevelopeManager::InitAuto();
        Step();
        return DevelopeManager::Instance();
    }
    // The key is down for one frame and up for the next, so repeated calls count as separate
    // presses and not as one long hold.
    void Key(engine::KeyCode key) {
        engine::Input::PushKey(key, true);
        Step();
        engine::Input::PushKey(key, false);
        Step();
    }
    // A tap on the GUI button of this label, through the input queue.
    bool TapGui(const std::string& text) {
        // The commands are those of the last GUI pass, so the button must already have been drawn.
        // The first button with exactly this text is taken.
        for (const auto& cmd : engine::Gui::commands()) {
            if (cmd.kind != engine::Gui::Kind::Button || cmd.text != text) continue;
            // GUI rectangles measure y down from the top, while taps measure it up from the
            // bottom, so y is flipped. On a screen 640 high, a button at (0, 0) sized 200 by 50 is
            // tapped at (100, 615).
            engine::Vector2 at{cmd.rect.x + cmd.rect.width / 2,
                               static_cast<float>(engine::Screen::height()) - (cmd.rect.y + cmd.rect.height / 2)};
            TapAt(at);
            return true;
        }
        ADD_FAILURE() << "no GUI button " << text;
        return false;
    }
    // Unlike TapGui this accepts a command of any kind, so labels count as well as buttons, but
    // the text must match in full.
    static bool Drawn(const std::string& text) {
        for (const auto& cmd : engine::Gui::commands())
            if (cmd.text == text) return true;
        return false;
    }
};

struct SplitCase {
    const char* path;
    const char* folder;
    const char* leaf;
};

TEST(DevPanelPaths, SplitPath) {
    // The split falls at the last slash, so x/y/z gives x/y and z. Slashes left at the end of the
    // folder are dropped, so a//b gives the folder a, and a path without a folder gives an empty
    // one.
    const SplitCase cases[] = {
        {"a/b", "a", "b"}, {"a//b", "a", "b"}, {"a/", "a", ""}, {"b", "", "b"}, {"/b", "", "b"}, {"x/y/z", "x/y", "z"},
    };
    for (const auto& c : cases) {
        auto [folder, leaf] = DevelopeButtonRegister::SplitPath(c.path);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(leaf, c.leaf) << c.path;
    }
    TestPage page;
    EXPECT_EQ(page.PathCombine("x"), "tools/x");
    EXPECT_EQ(DevBase_Main().PathCombine("x"), "x");
}

TEST_F(DevPanel, FilingMakesSharedPagesWithTheBackEntryFirst) {
    DevGUIRenderer::Init();
    auto root = DevGUIRenderer::root();
    DevBase_Main page;
    // The first call makes page a, complete with its back entry; the second finds that page and
    // joins it instead of making another.
    page.AddDelegateButton("a/b", [] {});
    page.AddDelegateButton("a/c", [] {});
    auto a = Page(*root, "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"返回", "b", "c"}));
    EXPECT_EQ(Names(*root).front(), "关闭");

    // The same object filed twice stays one entry.
    auto same = std::make_shared<DevButtonDelegate>("same", nullptr);
    DevViewMaker::AddContent("a", same);
    DevViewMaker::AddContent("a", same);
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"返回", "b", "c", "same"}));

    // A path through the back entry stays on the page that holds it.
    ExpectError("没有下级界面");
    page.AddDelegateButton("a/返回/x", [] {});
    EXPECT_TRUE(log().Contains("<color=red>返回</color> 没有下级界面", engine::LogLevel::Error));
    EXPECT_TRUE(a->FindChild("x"));

    // Through an entry that is no page at all.
    ExpectError("不是 IDevGUIContainer 类型");
    // The button c was filed above and has no page behind it, so the walk along the path ends at
    // page a. The fault is logged, yet z is still filed there and not lost.
    page.AddDelegateButton("a/c/z", [] {});
    EXPECT_TRUE(log().Contains("<color=red>c</color> type==DevButtonDelegate , 不是 IDevGUIContainer 类型", engine::LogLevel::Error));
    EXPECT_TRUE(a->FindChild("z"));

    // A path ending in '/' files an entry with an empty name under the folder.
    page.AddDelegateButton("a/", [] {});
    EXPECT_TRUE(a->FindChild(""));

    // A page and an entry may share a name: the first 1 becomes a page inside 你好, the second an
    // entry on that page.
    page.AddDelegateButton("你好/1/1", [] {});
    auto hello = Page(*root, "你好");
    ASSERT_TRUE(hello);
    auto one = Page(*hello, "1");
    ASSERT_TRUE(one);
    EXPECT_EQ(Names(*one), (std::vector<std::string>{"返回", "1"}));
}

TEST_F(DevPanel, RegisteredPagesInitInIndexOrderAfterTheCloseButton) {
    // Registration has to come before Init, which runs the registered pages to fill the root page.
    DevUtility::RegisterPage<TestPage>();
    DevGUIRenderer::Init();
    auto root = DevGUIRenderer::root();
    // The test page (-1000) files its folder before the main page (-999) adds its labels.
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"关闭", "tools", "总游戏时长", "本次游戏时长", "打开日志", "测试"}));
    EXPECT_EQ(DevGUIRenderer::m_CurrentContainer(), root);
}

struct LayoutCase {
    int width, height;
    size_t index;
    float x, y;
};

TEST_F(DevPanel, LayoutFillsColumnsPerOrientation) {
    // An entry takes 200 by 50 with 10 of spacing, so steps are 210 across and 60 down. The
    // upright screen holds 15 a column and the wide one 9: index 20 on the wide screen is column
    // 2, row 2, hence (420, 120).
    const LayoutCase cases[] = {
        {640, 1136, 0, 0, 0},   {640, 1136, 14, 0, 840}, {640, 1136, 15, 210, 0},
        {1136, 640, 8, 0, 480}, {1136, 640, 9, 210, 0},  {1136, 640, 20, 420, 120},
    };
    for (const auto& c : cases) {
        // The screen size must be set before the page is made, because the page fixes its column
        // count at construction, as the turned screen below shows.
        engine::Screen::SetSize(c.width, c.height);
        DevPannel page("p");
        engine::Rect r = page.ChildRect(c.index);
        EXPECT_EQ(r.x, c.x) << c.width << " #" << c.index;
        EXPECT_EQ(r.y, c.y) << c.width << " #" << c.index;
        EXPECT_EQ(r.width, 200);
        EXPECT_EQ(r.height, 50);
    }
    engine::Screen::SetSize(1136, 640);
    DevPannel wide("wide");
    engine::Screen::SetSize(640, 1136);  // turned after it was made
    EXPECT_EQ(wide.perColumnShowCount, 9);
    EXPECT_EQ(wide.ChildRect(9).x, 210);
    EXPECT_EQ(wide.ScrollViewY, 30);
    // Ten entries at nine a column need two columns, spacing included.
    for (int i = 0; i < 10; ++i) wide.AddContent(std::make_shared<DevButtonDelegate>("e", nullptr));
    // Two columns at 210 each make 420, so the spacing after the last column is counted too.
    EXPECT_EQ(wide.ContentWidth(), 420);
}

TEST_F(DevPanel, TimeScaleKeysClampInEveryBuild) {
    struct KeyCase {
        char key;
        int presses;
        float from, expected;
    };
    // A period doubles the scale up to a ceiling of 100: ten presses from 1 would give 1024. Ten
    // commas stop at the floor of 0.01, a slash returns to 1 from anywhere, and M sets 0.1.
    const KeyCase cases[] = {{'.', 10, 1, 100}, {',', 10, 1, 0.01f}, {'/', 1, 7, 1}, {'M', 1, 3, 0.1f}, {'.', 1, 0.01f, 0.02f}};
    for (const auto& c : cases) {
        float ts = c.from;
        for (int i = 0; i < c.presses; ++i) ts = DevelopeManager::NextTimeScale(ts, c.key);
        EXPECT_FLOAT_EQ(ts, c.expected) << c.key;
    }
    Build(false);
    Start();
    // Three presses from the normal scale go 1, 2, 4, 8, here in a build that is not a developer
    // build.
    for (int i = 0; i < 3; ++i) Key(engine::KeyCode::Period);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 8);
    Key(engine::KeyCode::Slash);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    Key(engine::KeyCode::M);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
}

TEST_F(DevPanel, EscapeTogglesOnlyInDeveloperBuilds) {
    for (bool dev : {true, false}) {
        Build(dev);
        Start();
        // Each pass starts from a closed panel, whatever the one before left. Without developer
        // rights the first Escape must leave it closed, and the second must not open it either.
        DevGUIRenderer::ToggleVisible(false);
        Key(engine::KeyCode::Escape);
        EXPECT_EQ(DevGUIRenderer::IsOpen(), dev);
        Key(engine::KeyCode::Escape);
        EXPECT_FALSE(DevGUIRenderer::IsOpen());
    }
}

TEST_F(DevPanel, MainPageTexts) {
    // 90061 seconds are one day, one hour, one minute and one second; the text stops at hours and
    // drops the rest. Run time is cut down to whole seconds, not rounded, so 12.9 shows 12.
    EXPECT_EQ(DevBase_Main::TotalTimeText(90061), "总游戏时长:1天1时");
    EXPECT_EQ(DevBase_Main::RunTimeText(12.9), "本次游戏时长:12秒");
    EXPECT_EQ(DevBase_Main::RunTimeText(0.2), "本次游戏时长:0秒");
}

TEST_F(DevPanel, OpenPanelDrawsTheRootAndOwnsThePointer) {
    engine::Screen::SetSize(1136, 640);
    // A game button under the panel.
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = testing_support::UiWorld::MakeCanvas("Canvas");
    // The box is larger than the 1136 by 640 screen, so a tap anywhere would reach the game button
    // if nothing were above it.
    engine::Image* image = testing_support::UiWorld::Box("GameButton", canvas, {0, 0}, {2000, 2000});
    int gameTaps = 0;
    image->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++gameTaps; });

    Start();
    TapAt({568, 320});
    EXPECT_EQ(gameTaps, 1);

    Key(engine::KeyCode::Escape);
    ASSERT_TRUE(DevGUIRenderer::IsOpen());
    Step();
    EXPECT_TRUE(Drawn("关闭"));
    EXPECT_TRUE(Drawn("打开日志"));
    EXPECT_TRUE(Drawn("本次游戏时长:0秒") || Drawn("本次游戏时长:1秒"));
    TapAt({1000, 100});
    EXPECT_EQ(gameTaps, 1) << "a tap on the open panel reached the game";

    // The log viewer's button shows the viewer and closes the panel.
    ExpectError("a line for the viewer");
    engine::Debug::LogError("a line for the viewer");
    ASSERT_TRUE(TapGui("打开日志"));
    Step();
    EXPECT_FALSE(DevGUIRenderer::IsOpen());
    EXPECT_TRUE(DevLogViewer::IsShown());
    EXPECT_TRUE(Drawn("a line for the viewer"));
    // The panel is closed by now, so this close button is the viewer's own. The next tap must
    // reach the game again, which shows that the pointer was given back.
    ASSERT_TRUE(TapGui("关闭"));
    Step();
    EXPECT_FALSE(DevLogViewer::IsShown());
    TapAt({568, 320});
    EXPECT_EQ(gameTaps, 2);
}

TEST_F(DevPanel, PagesMoveForwardAndBackAndTheCloseButtonCloses) {
    Start();
    // The first argument is a folder path, so the entry go lands on a page also called go inside
    // tools. The text found after tapping tools is the button leading to that page.
    DevViewMaker::AddContent("tools/go", std::make_shared<DevButtonDelegate>("go", nullptr));
    DevGUIRenderer::ToggleVisible(true);
    Step();
    ASSERT_TRUE(TapGui("tools"));
    Step();
    EXPECT_TRUE(Drawn("go"));
    ASSERT_TRUE(TapGui("返回"));
    Step();
    EXPECT_EQ(DevGUIRenderer::m_CurrentContainer(), DevGUIRenderer::root());
    ASSERT_TRUE(TapGui("关闭"));
    EXPECT_FALSE(DevGUIRenderer::IsOpen());
}

TEST_F(DevPanel, DelegateButtonRenamesFromItsLabelFromTheNextPass) {
    Start();
    int n = 0;
    // The label is a path, and only the part after its last slash is shown, so pages/count 0 is
    // drawn as count 0.
    auto button = std::make_shared<DevButtonDelegate>("first", [&] { ++n; }, [&] { return "pages/count " + std::to_string(n); });
    DevViewMaker::AddContent("", button);
    DevGUIRenderer::ToggleVisible(true);
    Step();
    EXPECT_TRUE(Drawn("first"));
    Step();
    EXPECT_TRUE(Drawn("count 0"));
    ASSERT_TRUE(TapGui("count 0"));
    Step();
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(Drawn("count 1"));
}

TEST_F(DevPanel, InputReportsEveryChange) {
    Start();
    std::vector<std::string> seen;
    auto input = std::make_shared<DevInput>("field", [&](const std::string& t) { seen.push_back(t); });
    DevViewMaker::AddContent("", input);
    DevGUIRenderer::ToggleVisible(true);
    Step();
    const engine::Gui::Command* field = nullptr;
    for (const auto& cmd : engine::Gui::commands())
        if (cmd.kind == engine::Gui::Kind::TextField) field = &cmd;
    ASSERT_TRUE(field);
    // The position is worked out from the command before the tap runs frames that may replace the
    // list. Five units inside the corner is enough to give the field the focus.
    TapAt({field->rect.x + 5, static_cast<float>(engine::Screen::height()) - (field->rect.y + 5)});
    engine::Input::PushText("ab");
    Step();
    engine::Input::PushText("c");
    Step();
    engine::Input::PushKey(engine::KeyCode::Backspace, true);
    Step();
    // The callback gets the whole text, not the typed part, and once per changed frame: a and b
    // arrive together as one report.
    EXPECT_EQ(seen, (std::vector<std::string>{"ab", "abc", "ab"}));
    EXPECT_EQ(input->m_Input.value_or(""), "ab");
}

TEST_F(DevPanel, ADrawingFailureIsLoggedAndTheNextFrameDrawsAgain) {
    Start();
    auto boom = std::make_shared<ThrowingEntry>();
    DevViewMaker::AddContent("", boom);
    DevGUIRenderer::ToggleVisible(true);
    ExpectError("drawing failed");
    Step(2);
    // Two frames give two attempts, so the failure neither removes the entry nor stops later
    // passes.
    EXPECT_EQ(boom->draws, 2);
    EXPECT_TRUE(log().Contains("drawing failed", engine::LogLevel::Error));
}

TEST_F(DevPanel, ErrorLinesReachTheCallbackOnlyInDeveloperBuilds) {
    for (bool dev : {true, false}) {
        Build(dev);
        std::vector<std::string> got;
        // The flag is cleared so that InitAuto does its work again for the build of this pass.
        DevelopeManager::Inited = false;
        Start();
        DevelopeManager::OnLogCallback = [&](const std::string& line) { got.push_back(line); };
        ExpectError("bad thing");
        engine::Debug::LogError("bad thing");
        engine::Debug::LogWarning("only a warning");
        Step(2);
        if (dev)
            EXPECT_EQ(got, (std::vector<std::string>{"<color=red>bad thing</color>"}));
        else
            EXPECT_TRUE(got.empty());
        // The callback captures got by reference, and got ends with this pass, so the callback
        // must be cleared before then.
        DevelopeManager::OnLogCallback = nullptr;
        if (auto* m = DevelopeManager::Instance()) m->Dispose();
        Step();
    }
}

TEST_F(DevPanel, StartHookLogsAndTheViewerGestureIsSetInDeveloperBuilds) {
    Start();
    EXPECT_EQ(DevLogViewer::GestureCount(), 5);
    EXPECT_TRUE(engine::GameObject::Find("[DeveloperManager]"));
    // Five quick taps in the top-left corner open the viewer.
    for (int i = 0; i < 5; ++i) TapAt({10, static_cast<float>(engine::Screen::height()) - 10});
    EXPECT_TRUE(DevLogViewer::IsShown());
    // Visibility is static state, so an open viewer would carry over into later tests.
    DevLogViewer::Hide();
}

}  // namespace
