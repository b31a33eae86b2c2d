#include <gtest/gtest.h>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "foundation/assets/Asset.h"
#include "game/flow/AppConst.h"
#include "game/flow/GameManager.h"
#include "game/flow/SoundManager.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_Anim.h"
#include "game/windows/Window_Aprise.h"
#include "game/windows/Window_Link.h"
#include "game/windows/Window_Pause.h"
#include "game/windows/Window_Setting.h"
#include "tests/game/GameWorld.h"
#include "tests/game/missions/MissionWorld.h"
#include "tests/support/BundleFixtures.h"

namespace {

using testing_support::GameWorld;

class SmallWindowsTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(StartGame());
        testing_support::AddTestPrefabs();  // some screens open a chapter
        windows = WindowManager::Instance();
    }
    WindowManager* windows = nullptr;
};

// Cut-scenes come from their own templates; the tests bring two in a bundle of their own.
TEST_F(SmallWindowsTest, CloseDestroysEveryCutSceneAndBringsTheHudBack) {
    const char* anim = R"({"format":1,"root":{"name":"X","rect":{"pos":[10,20],"size":[300,200],"scale":[2,2]},
        "children":[{"name":"Frame","components":[{"type":"Image"}]}]}})";
    testing_support::TempDir dir;
    std::string file = testing_support::PackBundle(dir.path() + "/content", dir.path(), "anims",
                                                   {{"Anim1.tmpl.json", anim}, {"Anim2.tmpl.json", anim}});
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(dir.path() + "/" + file, &error);
    ASSERT_TRUE(bundle) << error;
    Kestrel::Asset::Asset::RegisterAB("anims", bundle);

    windows->OpenWindow(WindowName::Window_Common);
    auto* host = windows->OpenWindow<Window_Anim>(WindowName::Window_Anim);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->childCount(), 0u) << "the host holds nothing of its own";
    host->OpenAnim("Anim1");
    host->OpenAnim("Anim2");
    ASSERT_EQ(host->gameObject()->childCount(), 2u);
    EXPECT_EQ(host->gameObject()->GetChild(0)->name(), "Anim1");
    EXPECT_EQ(engine::Transform::Of(host->gameObject()->GetChild(1))->localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_FALSE(IsOpen(WindowName::Window_Common));

    host->Close();
    Step(1);
    EXPECT_EQ(host->gameObject()->childCount(), 0u);
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
    EXPECT_TRUE(IsOpen(WindowName::Window_Common));

    ExpectError("Anim9");
    host->OpenAnim("Anim9");
    EXPECT_EQ(host->gameObject()->childCount(), 0u);
}

TEST_F(SmallWindowsTest, PauseStopsGameTimeAndTheMusic) {
    auto* pause = windows->OpenWindow<Window_Pause>(WindowName::Window_Pause);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsOpen);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(SoundManager::Instance()->m_ASBGM->isPaused());
    EXPECT_TRUE(log().ContainsAny("---------------游戏暂停了--------------"));
    EXPECT_EQ(pause->m_BgTrans->sizeDelta(), (*UIRoot::Instance)->m_FullScreenSize);
    Step(2);
    ASSERT_TRUE(Tap("UIRoot/WindowTop/Window_Pause/BtnResume"));
    EXPECT_FALSE(pause->IsOpen);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(SoundManager::Instance()->m_ASBGM->isPlaying());
    EXPECT_TRUE(log().ContainsAny("---------------游戏恢复了--------------"));
}

TEST_F(SmallWindowsTest, RatingOpensTheStorePageAndGoesBackToTheTitle) {
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    GameManager::Instance()->StartMission(0);
    (*UIRoot::Instance)->ShowBlack(true);
    auto* rate = windows->OpenWindow<Window_Aprise>(WindowName::Window_Aprise);
    ASSERT_NE(rate, nullptr);
    EXPECT_FLOAT_EQ((*UIRoot::Instance)->m_LoadingBg->color.a, 0) << "the black fade is cleared at once";
    EXPECT_EQ(rate->m_ContentText->text, "Enjoying the game? Please leave us a good rating!");
    EXPECT_EQ(rate->m_AppraiseText->text, "Rate us");
    EXPECT_EQ(rate->m_CancelText->text, "Cancel");
    Step(2);
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Aprise/Panel/BtnAprise"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], AppConst::LikeUrl());
    EXPECT_FALSE(IsOpen(WindowName::Window_Aprise));
    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    EXPECT_FALSE(IsOpen(WindowName::Window_Bag));
}

TEST_F(SmallWindowsTest, LinkScreenOpensTheStorePageOnly) {
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Window_Link::OpenWindow();
    ASSERT_TRUE(IsOpen(WindowName::Window_Link));
    Step(2);
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Link/Panel/BtnTapTap"));
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Link/Panel/BtnWeibo"));
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Link/Panel/BtnLink"));
    EXPECT_EQ(opened, std::vector<std::string>{AppConst::LikeUrl()});
}

// From the title the settings show no home row; from a chapter the home button leads back.
TEST_F(SmallWindowsTest, SettingsHomeRowAndPrivacyRow) {
    ASSERT_TRUE(Tap("UIRoot/WindowDown/Window_Start/BtnSetting"));
    auto* setting = windows->GetWindow<Window_Setting>(WindowName::Window_Setting);
    EXPECT_FALSE(setting->m_HorizontalGo->activeSelf());
    EXPECT_FALSE(setting->m_PrivacyGo->activeSelf()) << "the Google Play edition has no privacy row";
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Setting/Panel/BtnClose"));
    EXPECT_TRUE(setting->m_HorizontalGo->activeSelf());

    GameManager::Instance()->StartMission(0);
    windows->OpenWindow(WindowName::Window_Setting);
    Step(2);
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Setting/Panel/HorizontalGo/BtnHome"));
    EXPECT_FALSE(IsOpen(WindowName::Window_Setting));
    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    EXPECT_FALSE(IsOpen(WindowName::Window_Common));
}

}  // namespace
