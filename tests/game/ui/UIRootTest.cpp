/*
 * Drives the started game's UI root through its public calls and frame steps, then reads its
 * fields to check screen adaptation, the black cover, pop-ups, the top banner and floating text.
 * The parameterized cases call the canvas calculation directly with no game running. The other
 * tests start the game in SetUp, and time moves forward when a test steps it, so what is checked
 * before a step is what the call did by itself. Timed checks sit a little before and a little
 * after the expected end of a tween, which pins its length without depending on one exact frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/ui/CanvasScaler.h"
#include "game/ui/Extension.h"
#include "game/ui/UIRoot.h"
#include "game/windows/Window_CW.h"
#include "game/windows/Window_Start.h"
#include "tests/game/GameWorld.h"

namespace {

using testing_support::GameWorld;

// Expected adaptation for one screen. For 2436x1125 the aspect is 2.1653, and divided by the
// reference aspect 1136/640 = 1.775 it gives a scale of about 1.2199. The size is the reference
// times that scale, so 1136 becomes 1385.78 and 640 becomes 780.72.
struct AdaptCase {
    int width, height;
    float match;
    float scale;
    engine::Vector2 size;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as AdaptCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const AdaptCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << ", match " << c.match << ", scale " << c.scale;
}

class CanvasAdaptation : public ::testing::TestWithParam<AdaptCase> {};

// Wider than the reference: the canvas matches the height and full-screen art grows with the
// width; narrower: it matches the width and the reference size stays.
TEST_P(CanvasAdaptation, MatchScaleAndFullScreenSize) {
    const AdaptCase& c = GetParam();
    // A bare scaler is enough here, because AdaptCanvas takes the pixel size as arguments. The
    // match is read back from the scaler, while aspect, scale and size come from the returned
    // value.
    engine::CanvasScaler scaler;
    scaler.referenceResolution = {1136, 640};
    UIRoot::Adaptation a = UIRoot::AdaptCanvas(&scaler, c.width, c.height);
    EXPECT_FLOAT_EQ(a.aspect, static_cast<float>(c.width) / static_cast<float>(c.height));
    EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match);
    // The table holds scales rounded to five decimals and sizes rounded to two, so these are
    // compared with a tolerance rather than as exact floats.
    EXPECT_NEAR(a.scale.x, c.scale, 1e-4);
    EXPECT_NEAR(a.scale.y, c.scale, 1e-4);
    EXPECT_FLOAT_EQ(a.scale.z, 1);
    EXPECT_NEAR(a.size.x, c.size.x, 0.05);
    EXPECT_NEAR(a.size.y, c.size.y, 0.05);
}

// 1136x640 has exactly the reference aspect and expects match 1, so equality belongs to the height
// side. 1920x1080 is only slightly wider (1.7778 against 1.775) and must already grow, by 1.00156.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasAdaptation,
                         ::testing::Values(AdaptCase{1136, 640, 1, 1, {1136, 640}},
                                           AdaptCase{2436, 1125, 1, 1.21988f, {1385.78f, 780.72f}},
                                           AdaptCase{1024, 768, 0, 1, {1136, 640}},
                                           AdaptCase{1920, 1080, 1, 1.00156f, {1137.78f, 640.99f}},
                                           AdaptCase{2960, 1440, 1, 1.15806f, {1315.55f, 741.16f}}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so a second row with the same width and height would
                             // need another naming scheme.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

class UIRootTest : public GameWorld {
protected:
    // The root exists only once the game has started, so the base setup and StartGame come before
    // it is read. A fatal failure here makes GoogleTest skip the test body, which can therefore
    // use root without a null check.
    void SetUp() override {
        GameWorld::SetUp();
        ASSERT_TRUE(StartGame());
        root = UIRoot::Instance->get();
        ASSERT_NE(root, nullptr);
    }
    // Alpha of the full-screen cover: 0 is clear and 1 is fully black.
    float CoverAlpha() const { return root->m_LoadingBg->color.a; }
    UIRoot* root = nullptr;
};

TEST_F(UIRootTest, InitStartsWithAClearCoverSizedToTheScreen) {
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    // Transparency and touch blocking are separate settings on the cover, so a clear cover is
    // checked for both.
    EXPECT_FALSE(root->m_LoadingBg->raycastTarget);
    EXPECT_EQ(root->m_LoadingBg->rectTransform()->sizeDelta(), root->m_FullScreenSize);
    EXPECT_EQ(root->m_PopCloseMask->rectTransform()->sizeDelta(), root->m_FullScreenSize);
    EXPECT_FALSE(root->m_PopCloseMask->gameObject()->activeSelf());
    EXPECT_FALSE(root->m_LoadingSign->gameObject()->activeSelf());
    ASSERT_EQ(root->m_WindowPanels.size(), 3u);
    EXPECT_EQ(root->m_Canvas.get(), root->GetComponent<engine::Canvas>());
    // The logged ratio 1.775 is 1136/640, so the fixture's starting screen has the reference
    // shape.
    EXPECT_TRUE(log().ContainsAny("屏幕宽高比:1.775"));
}

// A resized window is a new screen: each size gets the adaptation a phone of that shape gets at
// its start, and the full-screen layers made before the change cover the new screen.
TEST_F(UIRootTest, EveryNewScreenSizeGetsItsOwnAdaptationAndFullScreenLayersCoverIt) {
    // The shapes alternate between the two match modes, so a value left over from the previous
    // size would show. The 20:9 row comes back after portrait with the same numbers, which proves
    // that scales are worked out afresh and don't build up from one resize to the next.
    struct Shape {
        const char* name;
        int width, height;
        float match, scale;
        engine::Vector2 size;
    } shapes[] = {
        {"4:3", 1024, 768, 0, 1, {1136, 640}},
        {"20:9", 2400, 1080, 1, 1.25196f, {1422.22f, 801.25f}},
        {"5:3", 800, 480, 0, 1, {1136, 640}},
        {"16:9", 1920, 1080, 1, 1.00156f, {1137.78f, 640.99f}},
        {"portrait", 1080, 1920, 0, 1, {1136, 640}},
        {"20:9 again", 2400, 1080, 1, 1.25196f, {1422.22f, 801.25f}},
    };
    // Both windows are opened before the first resize, because the loop checks that layers which
    // already exist are resized, not just ones made afterwards.
    auto* dialog = Window_CW::OpenWindow();
    auto* title = Window<Window_Start>(WindowName::Window_Start);
    ASSERT_TRUE(dialog && title);
    root->ShowPops(false, {});
    auto* scaler = root->GetComponent<engine::CanvasScaler>();
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.name);
        engine::Screen::SetSize(s.width, s.height);
        // One frame is enough for the root to pick up the new screen size and update its layers.
        Step(1);
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, s.match);
        EXPECT_NEAR(root->m_FullScreenScale.x, s.scale, 1e-4);
        EXPECT_NEAR(root->m_FullScreenScale.y, s.scale, 1e-4);
        EXPECT_NEAR(root->m_FullScreenSize.x, s.size.x, 0.05);
        EXPECT_NEAR(root->m_FullScreenSize.y, s.size.y, 0.05);
        EXPECT_FLOAT_EQ(root->m_ScreenAspect, static_cast<float>(s.width) / static_cast<float>(s.height));
        EXPECT_TRUE(log().ContainsAny("屏幕宽度:" + std::to_string(s.width)));
        struct Layer {
            const char* name;
            engine::RectTransform* rt;
        } layers[] = {
            {"pop-up backdrop", root->m_PopCloseMask->rectTransform()}, {"loading cover", root->m_LoadingBg->rectTransform()},
            {"dialog dim", dialog->m_MaskTrans.get()},                 {"title picture", title->m_BgTrans.get()},
        };
        for (const auto& layer : layers) {
            ASSERT_TRUE(layer.rt) << layer.name;
            // Each layer may reach past the screen but may not leave a gap, apart from half a
            // pixel for rounding. At 2400 wide, the left edge must be at 0.5 or less and the right
            // edge at 2399.5 or more.
            engine::Rect r = layer.rt->ScreenRect();
            EXPECT_LE(r.x, 0.5f) << layer.name;
            EXPECT_LE(r.y, 0.5f) << layer.name;
            EXPECT_GE(r.x + r.width, s.width - 0.5f) << layer.name;
            EXPECT_GE(r.y + r.height, s.height - 0.5f) << layer.name;
        }
    }
}

TEST_F(UIRootTest, ShowBlackCallsBackOnlyOnceTheFadeReachesBlack) {
    int called = 0;
    root->ShowBlack(false, [&] { ++called; });
    EXPECT_TRUE(root->m_LoadingBg->raycastTarget);
    // The fade lasts one second: at 0.9 s the callback is still waiting, and at 1.1 s it has run
    // once.
    StepSeconds(0.9);
    EXPECT_EQ(called, 0);
    EXPECT_GT(CoverAlpha(), 0.5f);
    StepSeconds(0.2);
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);

    // Already black: the next show has nowhere to fade, so it calls back at once and stays black.
    int again = 0;
    root->ShowBlack(false, [&] { ++again; });
    EXPECT_EQ(again, 1);
    Step(2);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);

    int hidden = 0;
    // Touches pass again from the moment of the call, while the cover is still dark. The callback
    // waits for the fade back to clear, between 0.5 s and 1.1 s.
    root->HideBlack(false, [&] { ++hidden; });
    EXPECT_FALSE(root->m_LoadingBg->raycastTarget);
    StepSeconds(0.5);
    EXPECT_EQ(hidden, 0);
    StepSeconds(0.6);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    EXPECT_EQ(called, 1) << "the replaced rewind callback does not run again";
}

// No step is taken anywhere in this test, so the alpha and the callback must both be settled when
// each call returns. The counter is shared, so 2 means one run from each side.
TEST_F(UIRootTest, RightNowSetsTheCoverAndCallsBackInTheCall) {
    int called = 0;
    root->ShowBlack(true, [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    root->HideBlack(true, [&] { ++called; });
    EXPECT_EQ(called, 2);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
    root->HideBlack(true);  // no callback: nothing to run
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
}

TEST_F(UIRootTest, LoadingCoverBlocksTouchesAndFadesOnClose) {
    root->ShowLoading(true);
    EXPECT_FLOAT_EQ(CoverAlpha(), 1);
    EXPECT_TRUE(root->m_LoadingBg->raycastTarget);
    Step(2);
    EXPECT_TRUE(root->m_LoadingSign->gameObject()->activeSelf()) << "the spinner shows while it turns";
    root->CloseLoading(true);
    EXPECT_FALSE(root->m_LoadingSign->gameObject()->activeSelf());
    EXPECT_FALSE(root->m_LoadingBg->raycastTarget);
    // A linear fade would stand at 0.5 after one of its two seconds, so a value below that shows
    // the easing. At 2.1 s in total the cover is clear.
    StepSeconds(1);
    EXPECT_GT(CoverAlpha(), 0.1f);
    EXPECT_LT(CoverAlpha(), 0.5f) << "half way through the 2 s fade, eased";
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);

    root->ShowLoading(true);
    // Here the cover is left open past the spinner's turn, so the sign hides without CloseLoading.
    // Closing with false then clears the cover with no fade.
    StepSeconds(2.1);
    EXPECT_FALSE(root->m_LoadingSign->gameObject()->activeSelf()) << "one turn, then hidden";
    root->CloseLoading(false);
    EXPECT_FLOAT_EQ(CoverAlpha(), 0);
}

TEST_F(UIRootTest, SecondPopUpDoesNotReplayTheScaleIn) {
    engine::RectTransform* scale = root->m_PopScaleTrans.get();
    // The resting scale is read, not written as a number, so the test holds for any value below 1.
    const float rest = scale->localScale().x;
    ASSERT_LT(rest, 1);
    root->ShowPops(true, {400, 300});
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(scale->localScale().x, 1);
    EXPECT_TRUE(root->m_PopCutOutMask->enabled());
    EXPECT_TRUE(root->m_PopFg->enabled());
    EXPECT_EQ(root->m_PopPanel->sizeDelta(), (engine::Vector2{400, 300}));
    // The frame is larger than the panel by a fixed margin: 400 + 95 = 495 and 300 + 99 = 399.
    EXPECT_EQ(root->m_PopFgTrans->sizeDelta(), (engine::Vector2{495, 399}));

    // Without the cut-out mask the given size is ignored, so {10, 10} must leave the panel at the
    // 400x300 set by the first call.
    root->ShowPops(false, {10, 10});
    Step(1);
    EXPECT_FLOAT_EQ(scale->localScale().x, 1) << "no replay while the backdrop is shown";
    EXPECT_FALSE(root->m_PopCutOutMask->enabled());
    EXPECT_FALSE(root->m_PopFg->enabled());
    EXPECT_EQ(root->m_PopPanel->sizeDelta(), (engine::Vector2{400, 300})) << "sizes change only with the mask";

    root->HidePops();
    EXPECT_FALSE(root->m_PopCloseMask->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(scale->localScale().x, rest);
    root->ShowPops(true, {400, 300});
    Step(2);
    EXPECT_GT(scale->localScale().x, rest);
    EXPECT_LT(scale->localScale().x, 1) << "the first pop-up after a hide scales in again";
}

TEST_F(UIRootTest, ShowTopRestartsItsThreeSeconds) {
    root->ShowTop("150");
    EXPECT_EQ(root->m_TopText->text, "The Cottage");
    EXPECT_TRUE(root->m_TopText->enabled());
    EXPECT_TRUE(root->m_TopMaskBg->enabled());
    StepSeconds(2);
    root->ShowTop("151");
    // Four seconds have now passed since the first call but only two since the second, so a timer
    // that was not restarted would already have hidden the text.
    StepSeconds(2);
    EXPECT_TRUE(root->m_TopText->enabled()) << "3 s count from the second call";
    EXPECT_EQ(root->m_TopText->text, "Windmill Garden");
    StepSeconds(1.1);
    EXPECT_FALSE(root->m_TopText->enabled());
    EXPECT_FALSE(root->m_TopMaskBg->enabled());
}

TEST_F(UIRootTest, FloatingTextFitsItsPanelAndRisesAway) {
    root->ShowFloatingText("Saved!", true);
    engine::Vector2 size = root->m_FloatingTrans->sizeDelta();
    // The panel is the text's preferred size plus 50 in each direction, so it follows the length
    // of the message.
    EXPECT_FLOAT_EQ(size.x, root->m_FloatingText->preferredWidth() + 50);
    EXPECT_FLOAT_EQ(size.y, root->m_FloatingText->preferredHeight() + 50);
    Step(1);
    EXPECT_GT(root->m_FloatingText->color.a, 0.9f);
    StepSeconds(3.1);
    EXPECT_FLOAT_EQ(root->m_FloatingTrans->anchoredPosition().y, 200);
    EXPECT_FLOAT_EQ(root->m_FloatingText->color.a, 0);
    EXPECT_FLOAT_EQ(root->m_FloatingBg->color.a, 0);
    // The first run ended at height 200 with alpha 0. The second call must move the panel back
    // before it rises, or it would stay at 200.
    root->ShowFloatingText("Again", true);
    Step(1);
    EXPECT_LT(root->m_FloatingTrans->anchoredPosition().y, 200) << "restarted from its resting place";
}

TEST_F(UIRootTest, ExtensionFadesCompleteEarlierTweensAndLeaveTheOverlayTweensAlone) {
    engine::Image* cover = root->m_LoadingBg.get();
    root->ShowBlack(false);
    StepSeconds(0.5);
    // An outside fade on the cover completes the cover's own tweens only, not the kept black fade.
    Extension::Hide(cover);
    EXPECT_FALSE(root->BlackTween().IsComplete());
    // The returned tween is kept so that its state can be read after the instant change below cuts
    // it short.
    engine::Tween show = Extension::Show(cover, true);
    EXPECT_TRUE(cover->raycastTarget);
    Extension::Visiable(cover, false);
    EXPECT_FLOAT_EQ(cover->color.a, 1);
    EXPECT_FALSE(show.IsPlaying()) << "completed by the instant change";
    Extension::InVisiable(cover);
    EXPECT_FLOAT_EQ(cover->color.a, 0);

    engine::Text* text = root->m_TopText.get();
    Extension::SetText(text, TextID::BtnYes);
    EXPECT_EQ(text->text, "Yes");
    // A numeric string is taken as a text ID and looked up, so "2049" shows the sentence stored
    // under it, not the digits.
    Extension::SetText(text, std::string("2049"));
    EXPECT_EQ(text->text, "Enjoying the game? Please leave us a good rating!");
}

// Half a second in, the alpha is strictly between its ends, and at 1.1 s it is exactly 1. The
// alpha is set to 0 first so that there is a full range to fade through.
TEST_F(UIRootTest, FadesTakeOneSecond) {
    engine::Text* text = root->m_TopText.get();
    text->color.a = 0;
    Extension::Show(text);
    StepSeconds(0.5);
    EXPECT_GT(text->color.a, 0.2f);
    EXPECT_LT(text->color.a, 1);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(text->color.a, 1);
}

}  // namespace
