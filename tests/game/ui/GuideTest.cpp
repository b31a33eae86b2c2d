/*
 * Drives a tutorial overlay that darkens the screen except for a round hole, and checks what
 * passes through it. The fixture stacks the guide over a real button, and each test starts a step
 * with InitClick, lets the hole close, then sends taps or drags in screen coordinates. Two
 * counters tell the outcomes apart: clicks counts presses that reached the button below, finished
 * counts steps the guide reported as done. Step type 0 ends with a tap and type 1 with a drag,
 * which is handed to a scroll view under the hole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Material.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/Guide.h"
#include "tests/engine/ui/UiWorld.h"

namespace {

using testing_support::UiWorld;

const engine::Vector2 kHole{200, 100};

// A button below a full-screen guide; the guide waits for one step at kHole, radius 50.
class GuideTest : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        below = Box("Below", canvas, kHole, {80, 80});
        below->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
        engine::Image* mask = Box("Guide", canvas, {}, {1136, 640});
        mask->color = {0, 0, 0, 0.6f};
        mask->material = std::make_shared<engine::Material>(engine::Material::kHoleMask);
        engine::Image* finger = Box("Finger", engine::RectTransform::Of(mask->gameObject()), {}, {40, 40});
        finger->raycastTarget = false;
        // Starts red so that the white seen after InitClick must have been set by the guide.
        finger->color = {1, 0, 0, 1};
        guide = mask->gameObject()->AddComponent<Guide>();
        guide->m_FingerTrans = engine::RectTransform::Of(finger->gameObject());
        // Init runs once the material and the finger are in place. The guide is then hidden, so
        // that a test can see InitClick show it.
        guide->Init();
        guide->gameObject()->SetActive(false);
    }
    // Waits 0.6 seconds because the hole takes 0.5 to narrow to its radius; input sent afterwards
    // meets the final hole.
    void Show(int type) {
        guide->InitClick(kHole, 50, "Step1", [this] { ++finished; }, type);
        StepSeconds(0.6);
    }
    // Hole positions are in the guide's local space while taps and ChargeEventIn take screen
    // points, so test points are converted here.
    engine::Vector2 Screen(engine::Vector2 local) { return guide->m_Trans->TransformPoint(local); }

    engine::Image* below = nullptr;
    Guide* guide = nullptr;
    int clicks = 0;
    int finished = 0;
};

TEST_F(GuideTest, TheHoleNarrowsOntoTheTargetAndTheFingerPointsAtIt) {
    guide->InitClick(kHole, 50, "Step1", nullptr, 0);
    EXPECT_TRUE(guide->gameObject()->activeSelf());
    EXPECT_EQ(guide->m_Material->GetVector("_Center"), (engine::Vector4{200, 100, 0, 0}));
    EXPECT_FLOAT_EQ(guide->m_Material->GetFloat("_Silder"), 1136) << "a reference screen's width";
    EXPECT_EQ(guide->m_OperationName, "Step1");
    EXPECT_EQ(guide->m_FingerImage->color, engine::Color::white());
    EXPECT_EQ(guide->gameObject()->GetSiblingIndex(), canvas->childCount() - 1) << "above its siblings";
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(guide->m_Material->GetFloat("_Silder"), 50);
    // The finger swings between the hole's centre and a point 10 units off on both axes: out at
    // 0.5 seconds, on the centre at 1.0, out again at 1.5.
    EXPECT_EQ(guide->m_FingerTrans->anchoredPosition(), (engine::Vector2{210, 110}));
    StepSeconds(0.5);
    EXPECT_NEAR(guide->m_FingerTrans->anchoredPosition().x, 200, 0.01);
    StepSeconds(0.5);
    EXPECT_NEAR(guide->m_FingerTrans->anchoredPosition().x, 210, 0.01) << "back and forth without end";
}

TEST_F(GuideTest, APointIsInsideUpToTheRadius) {
    Show(0);
    struct Case {
        engine::Vector2 local;
        bool inside;
    };
    // The distance is measured in a circle. {230, 60} is 30 and 40 away, exactly 50, and counts as
    // inside; {236, 136} is 36 away on both axes, about 50.9, and is outside although a square
    // test would accept it.
    for (const Case& c : std::vector<Case>{{{200, 100}, true},
                                           {{230, 60}, true},
                                           {{250, 100}, true},  // on the edge
                                           {{200, 50}, true},
                                           {{250.5f, 100}, false},
                                           {{236, 136}, false},
                                           {{65, 0}, false},
                                           {{-500, -300}, false}})
        EXPECT_EQ(guide->ChargeEventIn(Screen(c.local)), c.inside) << c.local.x << "," << c.local.y;
    // A zero scale squashes every local point onto one, so the screen point cannot be mapped back.
    // Even the hole's own centre must then be refused.
    guide->m_Trans->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(guide->ChargeEventIn(Screen({200, 100}))) << "a point that does not map is outside";
}

TEST_F(GuideTest, ATapInsideTheHoleReachesTheButtonBelowAndEndsTheStep) {
    Show(0);
    TapAt(Screen({260, 100}));  // on the button, outside the hole
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(guide->gameObject()->activeSelf());
    // About 22 units from the centre, so inside. One tap has to do both things: press the button
    // below and finish the step.
    TapAt(Screen({220, 90}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(guide->gameObject()->activeSelf());
    EXPECT_FALSE(engine::TweenManager::IsTweening(guide->m_FingerTrans.get())) << "the finger stopped";
}

TEST_F(GuideTest, WithNothingBelowATapInsideOnlyEndsTheStep) {
    below->gameObject()->SetActive(false);
    Show(0);
    TapAt(Screen(kHole));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(finished, 1);
}

// The finger is the guide's own: a click is never handed back to the guide.
TEST_F(GuideTest, TheGuidesOwnFingerIsNotTheObjectBelow) {
    // Undoes the fixture's setting so that the finger can be hit by the tap. The click must still
    // get past it to the button.
    guide->m_FingerTrans->gameObject()->GetComponent<engine::Image>()->raycastTarget = true;
    Show(0);
    StepSeconds(0.5);  // the finger stands on the hole's centre
    TapAt(Screen(kHole));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(finished, 1);
}

TEST_F(GuideTest, ADragStepWaitsForADragAndPassesItToTheScrollViewBelow) {
    below->gameObject()->SetActive(false);
    engine::Image* view = Box("View", canvas, kHole, {100, 100});
    auto* content = engine::RectTransform::Create("Content", view->gameObject());
    content->SetSizeDelta({100, 400});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // Without inertia the content moves with the drag alone, and its position afterwards reflects
    // just that.
    scroll->inertia = false;
    // The view joined the canvas after the guide, so the guide is moved back on top.
    guide->gameObject()->SetAsLastSibling();
    Show(1);
    TapAt(Screen(kHole));
    EXPECT_EQ(finished, 0) << "a tap does not end a drag step";
    const float before = content->anchoredPosition().y;
    // Both ends lie inside the hole, 20 and 30 units from its centre. The 50 unit drag is asked to
    // move the content by more than 20, which leaves room for a part that does not scroll.
    Drag(Screen({200, 80}), Screen({200, 130}), 5);
    EXPECT_GT(content->anchoredPosition().y, before + 20) << "the scroll view moved with the drag";
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(guide->m_Scroll, nullptr);
    EXPECT_FALSE(guide->gameObject()->activeSelf());
}

TEST_F(GuideTest, ADragOutsideTheHoleReachesNothing) {
    engine::Image* view = Box("View", canvas, {-300, 0}, {200, 200});
    auto* content = engine::RectTransform::Create("Content", view->gameObject());
    // The content is 800 tall in a view of 200, so it has room to scroll; if it stays still, the
    // guide held the drag back.
    content->SetSizeDelta({200, 800});
    view->gameObject()->AddComponent<engine::ScrollRect>()->content = content;
    guide->gameObject()->SetAsLastSibling();
    Show(1);
    Drag(Screen({-300, -20}), Screen({-300, 60}), 5);
    EXPECT_EQ(content->anchoredPosition().y, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(guide->gameObject()->activeSelf());
}

}  // namespace
