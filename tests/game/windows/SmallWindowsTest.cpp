/*
 * Brings up the game's small screens in a started world (cut-scenes, pause, rating, link,
 * settings) and checks what they do to the rest of the game. A test opens a window, steps some
 * frames, taps buttons by their scene path, then reads which windows are open and what happened to
 * game time, music or opened URLs. The cut-scene tests pack templates into a temporary bundle and
 * register it before asking the host for a scene by name. A small receiver component, registered
 * under a string name, lets a clip event close the host.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/input/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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

namespace small_windows_test {
// A cut-scene's receiver: its clip's last event closes the host, as the game's cut-scenes do.
class CutSceneEnd : public engine::Behaviour {
public:
    int ends = 0;
    void End() {
        ++ends;
        WindowManager::Instance()->CloseWindow(WindowName::Window_Anim);
    }
    // The clip names its event method by string, so this entry is what connects the "method":"End"
    // of the test clip to the function above.
    static void Reflect(engine::TypeBuilder<CutSceneEnd>& t) { t.Method("End", &CutSceneEnd::End); }
};
}  // namespace small_windows_test

// The string is the component type the AnimProbe template asks for, so the two have to change
// together.
ENGINE_REGISTER_TYPE_AS(small_windows_test::CutSceneEnd, engine::Behaviour, "TestCutSceneEnd")

namespace {

using testing_support::GameWorld;

// Starts the whole game for each test and hands it the window manager, so every test begins from
// the title screen.
class SmallWindowsTest : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // game that did not start.
        ASSERT_TRUE(StartGame());
        testing_support::AddTestPrefabs();  // some screens open a chapter
        windows = WindowManager::Instance();
    }
    WindowManager* windows = nullptr;
};

// Cut-scenes come from their own templates; the tests bring two in a bundle of their own.
TEST_F(SmallWindowsTest, CloseDestroysEveryCutSceneAndBringsTheHudBack) {
    // The root is called X and scaled by 2 on purpose: the checks below then show that the host
    // names its children after the template, Anim1, and sets their scale to 1.
    const char* anim = R"({"format":1,"root":{"name":"X","rect":{"pos":[10,20],"size":[300,200],"scale":[2,2]},
        "children":[{"name":"Frame","components":[{"type":"Image"}]}]}})";
    testing_support::TempDir dir;
    std::string file = testing_support::PackBundle(dir.path() + "/content", dir.path(), "anims",
                                                   {{"Anim1.tmpl.json", anim}, {"Anim2.tmpl.json", anim}});
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(dir.path() + "/" + file, &error);
    ASSERT_TRUE(bundle) << error;
    Kestrel::Asset::Asset::RegisterAB("anims", bundle);

    // The HUD is opened first so that both its disappearance during the cut-scene and its return
    // after Close can be observed.
    windows->OpenWindow(WindowName::Window_Common);
    auto* host = windows->OpenWindow<Window_Anim>(WindowName::Window_Anim);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->childCount(), 0u) << "the host holds nothing of its own";
    host->OpenAnim("Anim1");
    // A second scene does not replace the first; both stay as children, in the order they were
    // opened, until the host closes.
    host->OpenAnim("Anim2");
    ASSERT_EQ(host->gameObject()->childCount(), 2u);
    EXPECT_EQ(host->gameObject()->GetChild(0)->name(), "Anim1");
    EXPECT_EQ(engine::Transform::Of(host->gameObject()->GetChild(1))->localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_FALSE(IsOpen(WindowName::Window_Common));

    host->Close();
    // Destruction takes effect as the frame runs, so the child count is read after a step. The
    // host object outlives Close and is used again below.
    Step(1);
    EXPECT_EQ(host->gameObject()->childCount(), 0u);
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
    EXPECT_TRUE(IsOpen(WindowName::Window_Common));

    // The error has to be announced before the call that logs it. An unknown name leaves the host
    // without a child.
    ExpectError("Anim9");
    host->OpenAnim("Anim9");
    EXPECT_EQ(host->gameObject()->childCount(), 0u);
}

// The host plays what it instantiates and takes the taps meant for what lies beneath; the clip's
// own event closes the host, destroying the cut-scene at the end of that frame.
TEST_F(SmallWindowsTest, CutScenesPlayBlockTapsAndEndThemselves) {
    // A name no shipped cut-scene has: lookups fall back over every loaded bundle.
    testing_support::TempDir dir;
    // With playAutomatically off, a running clip can only have been started by the host. The clip
    // fades Frame's alpha from 0 to 1 over one second and fires End at t=1, the same moment the
    // fade completes.
    std::string file = testing_support::PackBundle(dir.path() + "/content", dir.path(), "anims", {
        {"AnimProbe.tmpl.json", R"({"format":1,"root":{"name":"AnimProbe","components":[
            {"type":"Animation","fields":{"clip":"anims:AnimProbeClip","playAutomatically":false}},{"type":"TestCutSceneEnd"}],
            "children":[{"name":"Frame","rect":{"pos":[400,0],"size":[50,50]},"components":[{"type":"Image"}]}]}})"},
        {"AnimProbeClip.anim.json", R"({"format":1,"events":[{"t":1,"method":"End"}],
            "curves":[{"path":"Frame","property":"alpha","keys":[{"t":0,"v":0},{"t":1,"v":1}]}]})"},
    });
    std::string error;
    auto bundle = engine::AssetBundle::LoadFromFile(dir.path() + "/" + file, &error);
    ASSERT_TRUE(bundle) << error;
    Kestrel::Asset::Asset::RegisterAB("anims", bundle);

    // A button of the chapter layer, beneath the windows.
    auto* below = engine::RectTransform::Create("Below", UIRoot::Instance->get()->m_MissionPanel->gameObject());
    below->SetSizeDelta({200, 200});
    below->gameObject()->AddComponent<engine::Image>();
    // Counts clicks on one screen point before, during and after the cut-scene; the expected run
    // is 1, 1, 2.
    int taps = 0;
    below->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++taps; });
    windows->CloseWindow(WindowName::Window_Start);
    Step(2);
    engine::Vector2 at;
    ASSERT_TRUE(engine::TouchScript::ScreenPointOf(below->gameObject(), at));
    TapAt(at);
    ASSERT_EQ(taps, 1) << "the button is reachable when no cut-scene plays";

    auto* host = windows->OpenWindow<Window_Anim>(WindowName::Window_Anim);
    ASSERT_NE(host, nullptr);
    host->OpenAnim("AnimProbe");
    ASSERT_EQ(host->gameObject()->childCount(), 1u);
    engine::GameObject* scene = host->gameObject()->GetChild(0);
    auto* animation = scene->GetComponent<engine::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->isPlaying()) << "played by the host, not by itself";
    // The handle turns false once the object is destroyed, which the raw pointer cannot show.
    // After the wait below, only the handle may be looked at.
    engine::Ref<engine::GameObject> alive(scene);
    // The template's root has no Image of its own, so this finds the one on Frame, whose alpha the
    // clip drives.
    auto* frame = scene->GetComponentInChildren<engine::Image>();
    // Thirty frames are half of the one-second clip, so alpha should be about 0.5; the tolerance
    // of 0.02 is roughly one frame of the fade.
    Step(30);
    EXPECT_NEAR(frame->color.a, 0.5f, 0.02f);
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::current()->RaycastAll(at, hits);
    ASSERT_FALSE(hits.empty());
    // The front hit is the host's own object and not the cut-scene's Frame, so the blocking does
    // not depend on what a template draws.
    EXPECT_EQ(hits.front().gameObject.get(), host->gameObject()) << hits.front().gameObject->name();
    TapAt(at);
    EXPECT_EQ(taps, 1) << "the cut-scene blocks taps beneath it";

    // About half of the clip is left here, so 60 more frames are ample; the limit keeps a missing
    // event from looping forever.
    StepUntil([&] { return !alive; }, 60);
    EXPECT_FALSE(alive) << "the clip's event closed the host";
    EXPECT_FALSE(IsOpen(WindowName::Window_Anim));
    EXPECT_TRUE(IsOpen(WindowName::Window_Common));
    TapAt(at);
    EXPECT_EQ(taps, 2);
}

TEST_F(SmallWindowsTest, PauseStopsGameTimeAndTheMusic) {
    auto* pause = windows->OpenWindow<Window_Pause>(WindowName::Window_Pause);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsOpen);
    // Game time and music both stop inside the open call, as no frame runs before these checks.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(SoundManager::Instance()->m_ASBGM->isPaused());
    EXPECT_TRUE(log().ContainsAny("---------------游戏暂停了--------------"));
    EXPECT_EQ(pause->m_BgTrans->sizeDelta(), (*UIRoot::Instance)->m_FullScreenSize);
    // Frames still advance and input still arrives at time scale 0, otherwise the resume button
    // could never be tapped.
    Step(2);
    ASSERT_TRUE(Tap("UIRoot/WindowTop/Window_Pause/BtnResume"));
    EXPECT_FALSE(pause->IsOpen);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(SoundManager::Instance()->m_ASBGM->isPlaying());
    EXPECT_TRUE(log().ContainsAny("---------------游戏恢复了--------------"));
}

TEST_F(SmallWindowsTest, RatingOpensTheStorePageAndGoesBackToTheTitle) {
    std::vector<std::string> opened;
    // Records each URL in place of opening it, so the test can check both the address and the
    // number of calls.
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    // A running chapter and a black screen are set up first, so that leaving the chapter and
    // clearing the fade are real changes.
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
    // Both buttons can be tapped but open nothing; only BtnLink adds an entry. Comparing the whole
    // list at the end checks the count and the address together.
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
    // Closing switches the home row back on, so hiding it for the title does not carry over to the
    // next opening from a chapter.
    EXPECT_TRUE(setting->m_HorizontalGo->activeSelf());

    GameManager::Instance()->StartMission(0);
    windows->OpenWindow(WindowName::Window_Setting);
    Step(2);
    // The home button closes the settings and the HUD and opens the title, all within the tap.
    ASSERT_TRUE(Tap("UIRoot/WindowMid/Window_Setting/Panel/HorizontalGo/BtnHome"));
    EXPECT_FALSE(IsOpen(WindowName::Window_Setting));
    EXPECT_TRUE(IsOpen(WindowName::Window_Start));
    EXPECT_FALSE(IsOpen(WindowName::Window_Common));
}

}  // namespace
