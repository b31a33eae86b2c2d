/*
 * Follows windows through WindowManager: creation from a template, placement in one of three
 * layers, reopening, closing and lookup. A window is created once and afterwards only hidden,
 * shown or moved to the front, so the tests compare pointers to prove that the same object comes
 * back. The fixture starts the game, which already leaves the start window open.
 */
#include <gtest/gtest.h>

#include "game/flow/GameDataManager.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WindowManager.h"
#include "game/windows/Window_Setting.h"
#include "game/windows/Window_Start.h"
#include "tests/game/GameWorld.h"

namespace {

using testing_support::GameWorld;

class WindowManagerTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(StartGame());
        windows = WindowManager::Instance();
    }
    WindowManager* windows = nullptr;
};

TEST_F(WindowManagerTest, WindowsGoIntoTheLayerOfTheirDepthKeepingTheirLayout) {
    struct Row {
        WindowName name;
        const char* layer;
    };
    // One window for each of the three layers, so a mix-up between them shows in the parent's
    // name.
    for (Row row : {Row{WindowName::Window_Start, "WindowDown"}, Row{WindowName::Window_Setting, "WindowMid"},
                    Row{WindowName::Window_CW, "WindowTop"}}) {
        WindowBase* w = windows->OpenWindow(row.name);
        ASSERT_NE(w, nullptr) << ToName(row.name);
        EXPECT_EQ(w->gameObject()->parent()->name(), row.layer);
        EXPECT_EQ(w->gameObject()->name(), ToName(row.name));
        EXPECT_EQ(w->m_WindowName, row.name);
        auto* rt = engine::RectTransform::Of(w->gameObject());
        EXPECT_EQ(rt->anchorMax(), (engine::Vector2{1, 1})) << "stretched as authored";
        // Anchors at 1 alone do not prove the stretch; the window must also have the size of its
        // layer's panel after being put under it.
        EXPECT_EQ(rt->size(), (*UIRoot::Instance)->m_WindowPanels[0]->size());
    }
}

// A second opening brings the window to the front without creating or initialising it again.
TEST_F(WindowManagerTest, OpeningAnOpenWindowOnlyBringsItToTheFront) {
    auto* start = windows->GetWindow<Window_Start>(WindowName::Window_Start);
    ASSERT_NE(start, nullptr);
    // Selection 3 differs from the stored mission 1, so the check below can tell a window left
    // alone from one initialised again.
    start->RefreshMission(3);
    GameDataManager::SetLastMission(1);  // a second Init would select it
    EXPECT_EQ(windows->OpenWindow<Window_Start>(WindowName::Window_Start), start);
    EXPECT_EQ(start->m_SelectIndex, 3);

    auto* setting = windows->OpenWindow(WindowName::Window_Setting);
    auto* link = windows->OpenWindow(WindowName::Window_Link);
    engine::GameObject* mid = setting->gameObject()->parent();
    // The last child is drawn on top, so the window opened later covers the earlier one until that
    // is opened again.
    EXPECT_EQ(mid->children().back(), link->gameObject());
    EXPECT_EQ(windows->OpenWindow(WindowName::Window_Setting), setting);
    EXPECT_EQ(mid->children().back(), setting->gameObject());
    // Still two children: reopening moved the existing window instead of adding a copy.
    EXPECT_EQ(mid->childCount(), 2u);
}

TEST_F(WindowManagerTest, ClosedWindowsAreKeptAndReopened) {
    auto* setting = windows->OpenWindow(WindowName::Window_Setting);
    windows->CloseWindow(WindowName::Window_Setting);
    EXPECT_FALSE(setting->gameObject()->activeSelf());
    // Lookup also finds a closed window, so a result from GetWindow does not mean that the window
    // is visible.
    EXPECT_EQ(windows->GetWindow(WindowName::Window_Setting), setting);
    EXPECT_EQ(windows->OpenWindow(WindowName::Window_Setting), setting);
    EXPECT_TRUE(setting->gameObject()->activeSelf());
}

TEST_F(WindowManagerTest, MissingWindowsWarnAndGiveNothing) {
    EXPECT_EQ(windows->GetWindow(WindowName::Window_Chat), nullptr);
    // Lookup and closing log different warnings, and both leave the caller without a crash.
    EXPECT_TRUE(log().Contains("不存在已打开窗口：Window_Chat", engine::LogLevel::Warning));
    windows->CloseWindow(WindowName::Window_Tips);
    EXPECT_TRUE(log().Contains("不存在可关闭窗口：Window_Tips", engine::LogLevel::Warning));
    // The wrong type reads as none.
    windows->OpenWindow(WindowName::Window_Link);
    // The window is open, but the typed lookup checks its class and gives null instead of a
    // wrongly typed pointer.
    EXPECT_EQ(windows->GetWindow<Window_Setting>(WindowName::Window_Link), nullptr);
}

TEST_F(WindowManagerTest, AWindowWithoutTemplateIsNotCreated) {
    // A name outside the list, so no template can ever match it.
    const auto unknown = static_cast<WindowName>(99);
    // The expected errors are announced before the call that logs them.
    ExpectError("window template  is missing from prefabs");
    ExpectError("==加载的资源名称为[空]");
    ExpectError("AssetBundle加载 Template []");
    EXPECT_EQ(windows->OpenWindow(unknown), nullptr);
    // A failed opening leaves no entry behind, so later lookups do not find a null window.
    EXPECT_FALSE(windows->HasWindow(unknown));
}

TEST_F(WindowManagerTest, CloseButtonClosesThroughTheRealTouchPath) {
    windows->OpenWindow(WindowName::Window_Link);
    // Gives the new window two frames before the tap is aimed at its button.
    Step(2);
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Link/Panel/BtnClose"));
    EXPECT_FALSE(IsOpen(WindowName::Window_Link));
}

}  // namespace
