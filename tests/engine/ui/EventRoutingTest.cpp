/*
 * Drives pointer and key input through the UI event system and checks which object hears what, and
 * in what order. EventWorld owns the list of event strings and publishes it through a global,
 * which the recorder components write to, so a whole gesture can be compared with one expected
 * sequence. A parameterised group asks the raycaster directly what lies under the screen centre,
 * while the other tests send simulated presses, drags and keys. ScrollWorld builds on the same
 * fixture to check how a scroll view turns drags into movement of its content.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiWorld.h"
#include "tests/support/CasePrinter.h"

using engine::Image;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;
using testing_support::UiWorld;

namespace {

using testing_support::operator<<;

// A box placed at offset {0, 0} on the canvas contains this point, so the tests can press such a
// box without working out its position.
const Vector2 kCentre{568, 320};

// Points at the running fixture's list. Recorders are created through AddComponent without
// arguments, so they reach the list through this global. Log does not check for null, so a
// recorder may only receive events between SetUp and TearDown.
std::vector<std::string>* g_events = nullptr;

// Logs every pointer event it takes as "Name.Kind".
class Recorder : public engine::Behaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { Log("Down"); }
    void OnPointerUp(PointerEventData&) override { Log("Up"); }
    void OnPointerClick(PointerEventData&) override { Log("Click"); }

protected:
    // The object's name is read at the time of the event, so two recorders in one scene can be
    // told apart in the shared list.
    void Log(const char* kind) { g_events->push_back(name() + "." + kind); }
};

// Adds the drag handlers to a recorder that still takes down, up and click, so one object can show
// whether a gesture ended as a drag or as a tap.
class DragRecorder : public Recorder,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    Vector2 lastPosition;
    void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
    // Consecutive drags of the same object are logged once, so the expected list does not depend
    // on how many steps a gesture has. The position is stored before that check and so follows
    // every move, including those that are not logged.
    void OnDrag(PointerEventData& e) override {
        lastPosition = e.position;
        if (g_events->empty() || g_events->back() != name() + ".Drag") Log("Drag");
    }
    void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }
};

class EventWorld : public UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        g_events = &events;
    }
    // The base tears down first, while the pointer is still set, so a handler that runs during
    // that teardown still has a list to write to.
    void TearDown() override {
        UiWorld::TearDown();
        g_events = nullptr;
    }
    std::vector<std::string> events;
};

// What a press at the centre of the screen reaches, over several arrangements.
struct RaycastCase {
    const char* label;
    std::function<void(RectTransform* canvas)> build;
    const char* expected;  // "" for nothing
};
void CaseDetail(const RaycastCase& c, std::ostream& os) { os << "hits \"" << c.expected << "\""; }

class RaycastOrder : public EventWorld, public testing::WithParamInterface<RaycastCase> {};

// Besides the winner, this checks the order of the full hit list: depth must fall strictly from
// front to back, so two hits with equal depth fail. The loop starts at 1 and is skipped for an
// empty or single hit, with no subtraction from a size of zero.
TEST_P(RaycastOrder, TopMostGraphicThatTakesTouches) {
    GetParam().build(canvas);
    std::vector<engine::RaycastResult> hits;
    engine::EventSystem::current()->RaycastAll(kCentre, hits);
    // An empty hit list becomes an empty name, which is how the case that expects nothing is
    // compared.
    std::string top = hits.empty() ? "" : hits.front().gameObject->name();
    EXPECT_EQ(top, GetParam().expected);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_GT(hits[i - 1].depth, hits[i].depth);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastOrder,
    testing::Values(
        RaycastCase{"laterSiblingOnTop",
                    [](RectTransform* c) {
                        UiWorld::Box("A", c, {0, 0}, {100, 100});
                        // Shifted by 20 with a half width of 50, B still covers the centre, so
                        // both boxes are hit and only their order decides.
                        UiWorld::Box("B", c, {20, 0}, {100, 100});
                    },
                    "B"},
        RaycastCase{"siblingOrderChanged",
                    [](RectTransform* c) {
                        auto* a = UiWorld::Box("A", c, {0, 0}, {100, 100});
                        UiWorld::Box("B", c, {20, 0}, {100, 100});
                        // A was made first and would lie below B; moving it to the end of the
                        // siblings must change the hit order as well.
                        a->gameObject()->SetAsLastSibling();
                    },
                    "A"},
        RaycastCase{"childOverParent",
                    [](RectTransform* c) {
                        auto* p = UiWorld::Box("Parent", c, {0, 0}, {300, 300});
                        UiWorld::Box("Child", p->rectTransform(), {0, 0}, {50, 50});
                        // The last sibling is drawn over the others but lies 500 away from the
                        // pressed point, so it must not appear as a hit.
                        UiWorld::Box("Sibling", c, {500, 0}, {50, 50});
                    },
                    "Child"},
        RaycastCase{"coverThatTakesNoTouches",
                    [](RectTransform* c) {
                        UiWorld::Box("Under", c, {0, 0}, {100, 100});
                        // The larger box lies on top and covers the point, yet with raycastTarget
                        // off the press passes through to the box below.
                        UiWorld::Box("Cover", c, {0, 0}, {400, 400})->raycastTarget = false;
                    },
                    "Under"},
        RaycastCase{"transparentCoverStillTakesTouches",
                    [](RectTransform* c) {
                        UiWorld::Box("Under", c, {0, 0}, {100, 100});
                        // Zero alpha does not let touches through; compare the case before, where
                        // raycastTarget does.
                        UiWorld::Box("Cover", c, {0, 0}, {400, 400})->color = engine::Color::clear();
                    },
                    "Cover"},
        RaycastCase{"inactiveParent",
                    [](RectTransform* c) {
                        UiWorld::Box("Under", c, {0, 0}, {100, 100});
                        auto* p = UiWorld::Box("Hidden", c, {0, 0}, {100, 100});
                        UiWorld::Box("Child", p->rectTransform(), {0, 0}, {100, 100});
                        // Child is active itself and would be topmost, so this shows that
                        // switching off a parent also removes its descendants from the hits.
                        p->gameObject()->SetActive(false);
                    },
                    "Under"},
        RaycastCase{"disabledGraphic",
                    [](RectTransform* c) {
                        UiWorld::Box("Under", c, {0, 0}, {100, 100});
                        // Here the object stays active and just the graphic component is disabled,
                        // which is enough to take it out of the hits.
                        UiWorld::Box("Off", c, {0, 0}, {100, 100})->SetEnabled(false);
                    },
                    "Under"},
        RaycastCase{"maskClipsChildOutsideIt",
                    [](RectTransform* c) {
                        UiWorld::Box("Under", c, {0, 0}, {100, 100});
                        auto* m = UiWorld::Box("Mask", c, {300, 0}, {100, 100});
                        m->gameObject()->AddComponent<engine::Mask>();
                        // The child's offset of -300 cancels the mask's 300, so it lies on the
                        // screen centre while the mask spans 250 to 350 to the right of it. The
                        // point is inside the child but outside the mask, so the child is not hit.
                        UiWorld::Box("Clipped", m->rectTransform(), {-300, 0}, {100, 100});
                    },
                    "Under"},
        RaycastCase{"maskSwitchedOff",
                    [](RectTransform* c) {
                        UiWorld::Box("Under", c, {0, 0}, {100, 100});
                        auto* m = UiWorld::Box("Mask", c, {300, 0}, {100, 100});
                        // Same layout as the case before, but a disabled mask no longer clips, so
                        // the child at the centre is hit.
                        m->gameObject()->AddComponent<engine::Mask>()->SetEnabled(false);
                        UiWorld::Box("Clipped", m->rectTransform(), {-300, 0}, {100, 100});
                    },
                    "Clipped"},
        RaycastCase{"higherSortingCanvas",
                    [](RectTransform* c) {
                        // The second canvas gets the sorting value 5 and is filled before the
                        // other one, so its box wins through sorting and not through being created
                        // later.
                        auto* top = UiWorld::MakeCanvas("Top", 5);
                        UiWorld::Box("OnTop", top, {0, 0}, {100, 100});
                        UiWorld::Box("Below", c, {0, 0}, {100, 100});
                    },
                    "OnTop"},
        RaycastCase{"canvasWithoutRaycaster",
                    [](RectTransform* c) {
                        auto* top = UiWorld::MakeCanvas("Top", 5);
                        // The canvas still sorts above the other, but without an enabled raycaster
                        // its graphics are not offered as hits and cannot block those below.
                        top->gameObject()->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
                        UiWorld::Box("Untouchable", top, {0, 0}, {100, 100});
                        UiWorld::Box("Below", c, {0, 0}, {100, 100});
                    },
                    "Below"},
        RaycastCase{"nothing", [](RectTransform* c) { UiWorld::Box("Away", c, {400, 0}, {10, 10}); }, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EventWorld, TapGoesToTheElementPressed) {
    Box("A", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<Recorder>();
    ASSERT_TRUE(Tap("Canvas/A"));
    EXPECT_EQ(events, (std::vector<std::string>{"A.Down", "A.Up", "A.Click"}));
}

// B lies under the release point and has a recorder too, so the missing "B.Up" matters as much as
// the "A.Up" that is present.
TEST_F(EventWorld, ReleaseGoesToThePressedElementEvenOffIt) {
    Box("A", canvas, {0, 0}, {100, 100})->gameObject()->AddComponent<Recorder>();
    Box("B", canvas, {200, 0}, {100, 100})->gameObject()->AddComponent<Recorder>();
    Drag(kCentre, kCentre + Vector2{200, 0}, 4);
    // No tap: the release was over another element.
    EXPECT_EQ(events, (std::vector<std::string>{"A.Down", "A.Up"}));
}

// Icon is hit first but has no handler, so the events go to its parent. All three reach Panel,
// including the click, although the graphic under the finger was Icon.
TEST_F(EventWorld, PressBubblesToTheNearestHandlerAbove) {
    auto* panel = Box("Panel", canvas, {0, 0}, {300, 300});
    panel->gameObject()->AddComponent<Recorder>();
    Box("Icon", panel->rectTransform(), {0, 0}, {50, 50});
    ASSERT_TRUE(Tap("Canvas/Panel/Icon"));
    EXPECT_EQ(events, (std::vector<std::string>{"Panel.Down", "Panel.Up", "Panel.Click"}));
    // The event system must let go of the pressed object once the gesture is over.
    EXPECT_EQ(engine::EventSystem::current()->pressedObject(), nullptr);
}

// The pointer travels 300 in 6 steps and ends over Other, which hears nothing. Knob could take a
// click, but once the drag has begun none is sent, and the up event comes before the end of the
// drag.
TEST_F(EventWorld, DragStaysWithTheElementItBeganOn) {
    auto* knob = Box("Knob", canvas, {0, 0}, {60, 60})->gameObject()->AddComponent<DragRecorder>();
    Box("Other", canvas, {300, 0}, {100, 100})->gameObject()->AddComponent<Recorder>();
    Drag(kCentre, kCentre + Vector2{300, 0}, 6);
    EXPECT_EQ(events, (std::vector<std::string>{"Knob.Down", "Knob.BeginDrag", "Knob.Drag", "Knob.Up", "Knob.EndDrag"}));
    // The last move must be delivered with the release point itself, not with the point one step
    // before it.
    EXPECT_EQ(knob->lastPosition, (kCentre + Vector2{300, 0}));
}

// The pointer moves 5 in total and stays inside the 60 wide knob, so no drag event is logged and
// the click still arrives.
TEST_F(EventWorld, SmallMovementIsStillATap) {
    Box("Knob", canvas, {0, 0}, {60, 60})->gameObject()->AddComponent<DragRecorder>();
    Drag(kCentre, kCentre + Vector2{5, 0}, 2);  // under the drag threshold
    EXPECT_EQ(events, (std::vector<std::string>{"Knob.Down", "Knob.Up", "Knob.Click"}));
}

// The press leaves the event system with a pressed object that no longer exists at release. The
// release must pass without calling it, so neither an up nor a click follows the down.
TEST_F(EventWorld, PressedObjectDestroyedBeforeRelease) {
    auto* a = Box("A", canvas, {0, 0}, {100, 100})->gameObject();
    a->AddComponent<Recorder>();
    Press(kCentre);
    engine::GameObject::DestroyImmediate(a);
    Release(kCentre);
    EXPECT_EQ(events, (std::vector<std::string>{"A.Down"}));
}

TEST_F(EventWorld, ButtonTapsOnlyWhileInteractable) {
    auto* image = Box("Ok", canvas, {0, 0}, {100, 60});
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->colors.fadeDuration = 0;  // tints at once
    int taps = 0;
    auto token = button->onClick.AddListener([&] { ++taps; });
    ASSERT_TRUE(Tap("Canvas/Ok"));
    EXPECT_EQ(taps, 1);

    // Press and release are sent apart so that the tint can be read while the button is held.
    // Together they are a full tap and raise the count from 1 to 2.
    Press(kCentre);
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    Release(kCentre);
    EXPECT_EQ(image->tint, button->colors.normalColor);

    button->SetInteractable(false);
    EXPECT_EQ(image->tint, button->colors.disabledColor);
    TapAt(kCentre);
    EXPECT_EQ(taps, 2);  // the press before switching off counted once more
    // The button is made interactable again before the last tap, so an unchanged count can only
    // come from the removed listener.
    button->SetInteractable(true);
    button->onClick.RemoveListener(token);
    TapAt(kCentre);
    EXPECT_EQ(taps, 2);
}

TEST_F(EventWorld, TapOnCoveredButtonIsRefusedByTheHelperAndReachesTheCover) {
    Box("Ok", canvas, {0, 0}, {100, 60})->gameObject()->AddComponent<Recorder>();
    Box("Cover", canvas, {0, 0}, {400, 400})->gameObject()->AddComponent<Recorder>();
    std::string reason;
    Vector2 point;
    // CanReach fills in the point even when it refuses, and the tap below uses it. The reason must
    // name the path of the object in the way.
    EXPECT_FALSE(engine::TouchScript::CanReach(engine::TouchScript::FindPath("Canvas/Ok"), point, reason));
    EXPECT_NE(reason.find("Canvas/Cover"), std::string::npos);
    TapAt(point);
    EXPECT_EQ(events, (std::vector<std::string>{"Cover.Down", "Cover.Up", "Cover.Click"}));
}

// Pushed input becomes visible with the next Step. The down and up queries hold for the single
// frame of the change, while GetKey and GetMouseButton stay true until the release has been
// stepped. Pointer input also shows up as mouse button 0.
TEST_F(EventWorld, KeysAndPrimaryButtonAreSeenForOneFrame) {
    engine::Input::PushKey(engine::KeyCode::Escape, true);
    engine::Input::PushPointer(engine::PointerPhase::Down, {10, 20});
    Step();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
    EXPECT_EQ(engine::Input::mousePosition(), (Vector2{10, 20}));
    Step();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::Escape));
    EXPECT_FALSE(engine::Input::GetMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    engine::Input::PushKey(engine::KeyCode::Escape, false);
    engine::Input::PushPointer(engine::PointerPhase::Up, {10, 20});
    Step();
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
    EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

// A 200 x 200 view over a 200 x 600 list anchored at its top.
class ScrollWorld : public EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        auto* view = Box("Scroll", canvas, {0, 0}, {200, 200});
        view->gameObject()->AddComponent<engine::Mask>();
        scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        auto* list = Box("Content", view->rectTransform(), {0, 0}, {200, 600})->rectTransform();
        // With anchors and pivot at the top, an anchoredPosition.y of 0 shows the start of the
        // list and a larger y moves it up. The far end is at 600 - 200 = 400, the limit the tests
        // use.
        list->SetAnchorMin({0.5f, 1});
        list->SetAnchorMax({0.5f, 1});
        list->SetPivot({0.5f, 1});
        scroll->content = list;
        scroll->horizontal = false;
        content = list;
    }
    engine::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

// The drags of 1000 are far longer than the range of 400, so both ends are reached. Inertia is off
// so that nothing moves after the release. The normalized position runs the other way from y: 1 at
// the top, 0 at the bottom, and 0.5 gives y = 200.
TEST_F(ScrollWorld, ClampedStopsAtTheEnds) {
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    Drag(kCentre, kCentre + Vector2{0, 1000}, 10);
    Step(5);
    EXPECT_NEAR(content->anchoredPosition().y, 400, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    Drag(kCentre, kCentre + Vector2{0, -1000}, 10);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    EXPECT_EQ(content->anchoredPosition().x, 0);  // horizontal is off

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 200, 0.01f);
}

// Relies on the scroll view's default movement type, as just inertia is changed here.
TEST_F(ScrollWorld, ElasticStretchesPastTheEndAndSpringsBack) {
    scroll->inertia = false;
    Press(kCentre);
    // The moves are pushed by hand, 30 further down per frame, so the stretch can be read before
    // the finger lifts. The release then uses the same point and adds no movement.
    for (int i = 1; i <= 10; ++i) {
        engine::Input::PushPointer(engine::PointerPhase::Move, kCentre + Vector2{0, -30.f * static_cast<float>(i)});
        Step();
    }
    float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -300);  // pulled 300, moved less
    Release(kCentre + Vector2{0, -300});
    StepSeconds(1.5);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

// Leaves inertia at its default. The drag covers 150 in 3 steps, well inside the range, so
// movement after the release comes from the velocity alone. The speed must end at exactly zero,
// and the half unit above 400 allows for a small remainder past the end.
TEST_F(ScrollWorld, InertiaCarriesOnAfterAFastDrag) {
    Drag(kCentre, kCentre + Vector2{0, 150}, 3);
    float atRelease = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0);
    Step(10);
    EXPECT_GT(content->anchoredPosition().y, atRelease);
    StepSeconds(5);
    EXPECT_EQ(scroll->velocity().y, 0);
    EXPECT_LE(content->anchoredPosition().y, 400.5f);
}

TEST_F(ScrollWorld, DraggingAButtonScrollsInsteadOfTapping) {
    // Once anchored to the top of the list, an offset of -50 with a height of 100 makes the item
    // fill the first 100 units, inside the visible part of the view.
    auto* item = Box("Item", content, {0, -50}, {200, 100});
    item->rectTransform()->SetAnchorMin({0.5f, 1});
    item->rectTransform()->SetAnchorMax({0.5f, 1});
    auto* button = item->gameObject()->AddComponent<engine::Button>();
    int taps = 0;
    button->onClick.AddListener([&] { ++taps; });
    Vector2 itemPoint = ScreenPointOf("Canvas/Scroll/Content/Item");
    // The press lands on the button, but the drag passes to the scroll view above it. The button
    // must then lose its pressed state as well as its tap.
    Drag(itemPoint, itemPoint + Vector2{0, 80}, 8);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(button->isPressed());
    EXPECT_GT(content->anchoredPosition().y, 40);
}

}  // namespace
