/*
 * Measures how much work a canvas does after a change, so that a change gets drawn and an idle
 * frame costs nothing. A canvas keeps running totals of its layout runs, item builds and unchecked
 * reads; the tests compare the totals before and after drawn frames. Two canvases stand side by
 * side, so work that spills over from the changed one shows in the other's counts. Pixels,
 * raycasts and box sizes confirm that the change arrived. Counting needs a settled scene, which is
 * why both SetUp methods end with two drawn frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/bundle/PngCodec.h"
#include "engine/core/Application.h"
#include "engine/frontend/OffscreenRenderer.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/TestWorld.h"

using engine::Canvas;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Positions in the tests follow from this size: the middle is (80, 60), so the red box at (-40,
// 30) is centred on x 40, 30 px from the top where y is counted down and 90 px from the bottom
// where it is counted up.
constexpr int kW = 160, kH = 120;

// Two unscaled root canvases on a 160x120 screen: the left one with a list (a fitted vertical
// group of labels) and a red box, the right one with a blue box. Drawn offscreen.
class DirtyCanvas : public testing_support::TestWorld {
public:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::SetSize(kW, kH);
        left = MakeCanvas("Left", 0);
        right = MakeCanvas("Right", 1);
        red = Box("Red", left, {-40, 30}, {20, 20}, {1, 0, 0, 1});
        blue = Box("Blue", right, {40, 30}, {20, 20}, {0, 0, 1, 1});
        list = RectTransform::Create("List", left->gameObject());
        list->SetAnchoredPosition({-40, -20});
        list->SetSizeDelta({60, 10});
        auto* group = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
        group->childForceExpandHeight = false;
        // The list's height follows its labels, so a change to a label's text or font shows as a
        // change of list->size(). The field cases below depend on this.
        list->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
        label = RectTransform::Create("Label", list->gameObject())->gameObject()->AddComponent<engine::Text>();
        label->text = "one";
        std::string error;
        offscreen = engine::OffscreenRenderer::Create(kW, kH, error);
        ASSERT_TRUE(offscreen) << error;
        Draw();
        Draw();
    }
    void TearDown() override {
        offscreen.reset();
        TestWorld::TearDown();
    }

    static RectTransform* MakeCanvas(const std::string& name, int order) {
        auto* rt = RectTransform::Create(name);
        // The higher order is on top, so Right (1) covers Left (0) until a test changes it.
        rt->gameObject()->AddComponent<Canvas>()->sortingOrder = order;
        rt->gameObject()->AddComponent<engine::GraphicRaycaster>();
        return rt;
    }
    static Image* Box(const std::string& name, RectTransform* parent, Vector2 pos, Vector2 size, Color color) {
        auto* rt = RectTransform::Create(name, parent->gameObject());
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        auto* image = rt->gameObject()->AddComponent<Image>();
        image->color = color;
        return image;
    }
    static Canvas* C(RectTransform* rt) { return rt->gameObject()->GetComponent<Canvas>(); }

    // One frame, then drawn.
    void Draw() {
        Step();
        offscreen->DrawFrame();
    }

    struct Counts {
        uint64_t leftLayouts, leftBuilds, rightLayouts, rightBuilds;
    };
    Counts Now() const {
        return {C(left)->layoutRuns(), C(left)->itemBuilds(), C(right)->layoutRuns(), C(right)->itemBuilds()};
    }
    // Runs a drawn frame and says how many layouts and item builds each canvas did in it.
    Counts DrawnFrame() {
        Counts before = Now();
        Draw();
        Counts after = Now();
        return {after.leftLayouts - before.leftLayouts, after.leftBuilds - before.leftBuilds,
                after.rightLayouts - before.rightLayouts, after.rightBuilds - before.rightBuilds};
    }
    // Looks through the items of all canvases and compares the pointer without following it, so it
    // may be asked about a graphic that is already destroyed.
    static bool HasItem(const engine::Graphic* g) {
        const auto& items = Canvas::AllItems();
        return std::any_of(items.begin(), items.end(), [g](const engine::CanvasItem& i) { return i.graphic == g; });
    }

    RectTransform* left = nullptr;
    RectTransform* right = nullptr;
    Image* red = nullptr;
    Image* blue = nullptr;
    RectTransform* list = nullptr;
    engine::Text* label = nullptr;
    std::unique_ptr<engine::OffscreenRenderer> offscreen;
};

TEST_F(DirtyCanvas, OneChangeLaysOutAndRedrawsOnlyItsCanvasAndIdleFramesDoNothing) {
    for (int i = 0; i < 3; ++i) {
        Counts idle = DrawnFrame();
        EXPECT_EQ(idle.leftLayouts + idle.leftBuilds + idle.rightLayouts + idle.rightBuilds, 0u) << "idle frame " << i;
    }
    engine::PngImage before = offscreen->Capture();
    red->rectTransform()->SetAnchoredPosition({-40, 50});  // 20 px up
    Counts changed = DrawnFrame();
    EXPECT_EQ(changed.leftLayouts, 1u);
    EXPECT_EQ(changed.leftBuilds, 1u);
    EXPECT_EQ(changed.rightLayouts, 0u);
    EXPECT_EQ(changed.rightBuilds, 0u);
    Counts after = DrawnFrame();
    EXPECT_EQ(after.leftLayouts + after.leftBuilds + after.rightLayouts + after.rightBuilds, 0u);

    // The red box covered x 30..50, y 20..40 (top-left origin) and now covers y 0..20: every other
    // pixel is as it was, and the box is drawn where it went.
    engine::PngImage now = offscreen->Capture();
    ASSERT_EQ(now.rgba.size(), before.rgba.size());
    int differing = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            size_t at = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4;
            bool same = std::equal(now.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                                   now.rgba.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                   before.rgba.begin() + static_cast<std::ptrdiff_t>(at));
            if (same) continue;
            ++differing;
            // The box's old and new places together are x 30 to 49 and y 0 to 39, so a changed
            // pixel beyond them means that something else came out differently.
            if (x < 30 || x >= 50 || y >= 40) ++outside;
        }
    EXPECT_GT(differing, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(offscreen->PixelAt(40, 10).r, 0.9f);
}

struct MarkCase {
    const char* name;
    std::function<void(DirtyCanvas&)> change;
    bool left, right;  // which canvases lay out again
    // googletest would otherwise print the case as raw bytes when a test fails.
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};

class DirtyCanvasMarks : public DirtyCanvas, public testing::WithParamInterface<MarkCase> {};

TEST_P(DirtyCanvasMarks, TheChangeMarksTheCanvasesItTouches) {
    GetParam().change(*this);
    Counts c = DrawnFrame();
    // Compares only whether a canvas worked, not how often, since a change may take more than one
    // layout to settle.
    EXPECT_EQ(c.leftLayouts > 0, GetParam().left);
    EXPECT_EQ(c.leftBuilds > 0, GetParam().left);
    EXPECT_EQ(c.rightLayouts > 0, GetParam().right);
    EXPECT_EQ(c.rightBuilds > 0, GetParam().right);
    // Layout settles: it does not keep marking itself.
    Draw();
    Counts idle = DrawnFrame();
    EXPECT_EQ(idle.leftLayouts + idle.leftBuilds + idle.rightLayouts + idle.rightBuilds, 0u);
}

// Two cases expect no layout and no build: a sorting order and a colour are picked up without
// marking the canvas, as the test of unmarked fields checks. Reparent expects both, since one
// canvas loses the box and the other gains it, and a new screen size concerns both roots. The
// names become parts of test names, so they have to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, DirtyCanvasMarks,
    testing::Values(
        MarkCase{"Size", [](DirtyCanvas& t) { t.blue->rectTransform()->SetSizeDelta({30, 30}); }, false, true},
        MarkCase{"Scale", [](DirtyCanvas& t) { t.blue->rectTransform()->SetLocalScale({2, 2, 1}); }, false, true},
        MarkCase{"Rotation", [](DirtyCanvas& t) { t.red->rectTransform()->SetLocalRotationZ(30); }, true, false},
        MarkCase{"Pivot", [](DirtyCanvas& t) { t.red->rectTransform()->SetPivot({0, 0}); }, true, false},
        MarkCase{"Deactivate", [](DirtyCanvas& t) { t.red->gameObject()->SetActive(false); }, true, false},
        MarkCase{"DisableGraphic", [](DirtyCanvas& t) { t.blue->SetEnabled(false); }, false, true},
        MarkCase{"Reparent",
                 [](DirtyCanvas& t) { t.red->gameObject()->SetParent(t.right->gameObject()); }, true, true},
        MarkCase{"SiblingOrder", [](DirtyCanvas& t) { t.red->rectTransform()->SetAsFirstSibling(); }, true, false},
        MarkCase{"AddGraphic",
                 [](DirtyCanvas& t) { DirtyCanvas::Box("New", t.right, {0, 0}, {5, 5}, {0, 1, 0, 1}); }, false, true},
        MarkCase{"DestroyGraphic", [](DirtyCanvas& t) { engine::GameObject::Destroy(t.blue); }, false, true},
        MarkCase{"LabelText", [](DirtyCanvas& t) { t.label->text = "one\ntwo"; }, true, false},
        MarkCase{"GroupSpacing",
                 [](DirtyCanvas& t) { t.list->gameObject()->GetComponent<engine::VerticalLayoutGroup>()->spacing = 3; },
                 true, false},
        MarkCase{"SortingOrder", [](DirtyCanvas& t) { DirtyCanvas::C(t.right)->sortingOrder = -1; }, false, false},
        MarkCase{"Screen", [](DirtyCanvas&) { engine::Screen::SetSize(kW * 2, kH); }, true, true},
        MarkCase{"Colour", [](DirtyCanvas& t) { t.red->color = {0, 1, 0, 1}; }, false, false}),
    [](const testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.name); });

// A fitter below a group changes its box after the group placed it: the frames after lay the
// group out again, as a whole layout would.
TEST_F(DirtyCanvas, ALayoutThatMovesItsOwnBoxesSettlesAsAWholeLayoutDoes) {
    auto* column = RectTransform::Create("Column", left->gameObject());
    column->SetSizeDelta({60, 100});
    auto* group = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    // The group sets the width and leaves the height to the fitter: a column 60 wide gives Wide a
    // height of 60 / 2 = 30, and one 80 wide gives 40.
    group->childControlWidth = true;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    auto* wide = RectTransform::Create("Wide", column->gameObject());
    auto* fitter = wide->gameObject()->AddComponent<engine::AspectRatioFitter>();
    fitter->aspectMode = engine::AspectRatioFitter::AspectMode::WidthControlsHeight;
    fitter->aspectRatio = 2;
    auto* below = RectTransform::Create("Below", column->gameObject());
    below->SetSizeDelta({10, 10});
    Step(3);
    column->SetSizeDelta({80, 100});  // the wide box grows taller, so the one below it moves
    Step(3);
    const Vector2 stepped = below->anchoredPosition();
    EXPECT_EQ(wide->rect().height, 40.f);
    for (int i = 0; i < 3; ++i) Canvas::ForceUpdateCanvases();
    EXPECT_EQ(stepped, below->anchoredPosition());
    // A forced layout runs everything, seen or not: a setting changed without a mark.
    group->spacing = 6;
    Canvas::ForceUpdateCanvases();
    // One gap lies between the two children and y runs up, so a spacing of 6 puts Below 6 lower.
    EXPECT_EQ(below->anchoredPosition().y, stepped.y - 6);
}

TEST_F(DirtyCanvas, UnmarkedFieldsStillReachTheLayoutAndTheDrawing) {
    // A label's text grows the fitted list; a colour and a new sorting order show at once.
    float height = list->rect().height;
    label->text = "one\ntwo\nthree";
    Draw();
    EXPECT_GT(list->rect().height, height);
    red->color = {0, 1, 0, 1};
    Draw();
    EXPECT_GT(offscreen->PixelAt(40, 30).g, 0.9f);
    // Right on top of left, then below it: the raycast order follows.
    auto* overlap = Box("Over", left, {40, 30}, {20, 20}, {1, 1, 1, 1});
    Draw();
    std::vector<engine::RaycastResult> hits;
    // RaycastAll counts y from the bottom, unlike PixelAt: (120, 90) is 80 + 40 and 60 + 30, the
    // middle of both the blue box and Over.
    engine::GraphicRaycaster::RaycastAll({120, 90}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().graphic.get(), blue);
    // No frame runs between this write and the raycast, so the order has to be current at the
    // call: -1 puts Right below Left's 0.
    C(right)->sortingOrder = -1;
    hits.clear();
    engine::GraphicRaycaster::RaycastAll({120, 90}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().graphic.get(), overlap);
}

// A field without a setter, written between frames: the list (a fitted group around the label)
// takes another size at the next frame. `prepare` adds what the case needs, before the frames
// that settle.
struct FieldCase {
    std::string name;
    // May be null when the fixture's scene is enough; the test checks before it calls.
    std::function<void(DirtyCanvas&)> prepare;
    std::function<void(DirtyCanvas&)> write;
};
std::ostream& operator<<(std::ostream& os, const FieldCase& c) { return os << c.name; }

class DirtyCanvasFields : public DirtyCanvas, public testing::WithParamInterface<FieldCase> {
public:
    static engine::VerticalLayoutGroup* Group(DirtyCanvas& t) {
        return t.list->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
    }
    // Finds the element that AddElement put there, so a case that uses it has to name AddElement
    // as its prepare.
    static engine::LayoutElement* Element(DirtyCanvas& t) {
        return t.label->gameObject()->GetComponent<engine::LayoutElement>();
    }
    static void AddElement(DirtyCanvas& t) { t.label->gameObject()->AddComponent<engine::LayoutElement>(); }
    // On the list, in place of its fitter's height: its height follows its width.
    static engine::AspectRatioFitter* AddAspect(DirtyCanvas& t, float ratio) {
        // The content fitter gives up the height first, so that one fitter alone drives it. With
        // the list 60 wide, ratio 1 gives a height of 60 and ratio 2 gives 30.
        t.list->gameObject()->GetComponent<engine::ContentSizeFitter>()->verticalFit =
            engine::ContentSizeFitter::FitMode::Unconstrained;
        auto* fitter = t.list->gameObject()->AddComponent<engine::AspectRatioFitter>();
        fitter->aspectMode = engine::AspectRatioFitter::AspectMode::WidthControlsHeight;
        fitter->aspectRatio = ratio;
        return fitter;
    }
    static engine::AspectRatioFitter* Aspect(DirtyCanvas& t) {
        return t.list->gameObject()->GetComponent<engine::AspectRatioFitter>();
    }
};

TEST_P(DirtyCanvasFields, AWriteReachesTheLayoutAndIdleFramesReadNothing) {
    const FieldCase& c = GetParam();
    if (c.prepare) c.prepare(*this);
    // What prepare added needs laying out too; without these frames its reads would be counted as
    // idle ones below.
    Draw();
    Draw();
    const uint64_t reads = C(left)->uncheckedReads() + C(right)->uncheckedReads();
    const Vector2 size = list->size();
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(C(left)->uncheckedReads() + C(right)->uncheckedReads(), reads) << "idle frames read layout inputs";
    c.write(*this);
    Draw();
    EXPECT_NE(list->size(), size);
    // Once seen, the write costs nothing more.
    const uint64_t seen = C(left)->uncheckedReads() + C(right)->uncheckedReads();
    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_EQ(C(left)->uncheckedReads() + C(right)->uncheckedReads(), seen);
}

// Where there is a prepare, it gives the field something to act on, as the test fails if the list
// keeps its size: line spacing needs a second line, and overflow a text too long for the 60 px
// list. The writes are plain assignments, with no call that marks the canvas.
INSTANTIATE_TEST_SUITE_P(
    Writes, DirtyCanvasFields,
    testing::Values(
        FieldCase{"Text", nullptr, [](DirtyCanvas& t) { t.label->text = "one\ntwo"; }},
        FieldCase{"TextAppended", nullptr, [](DirtyCanvas& t) { t.label->text += "\ntwo"; }},
        FieldCase{"FontSize", nullptr, [](DirtyCanvas& t) { t.label->fontSize = 28; }},
        FieldCase{"LineSpacing", [](DirtyCanvas& t) { t.label->text = "one\ntwo"; },
                  [](DirtyCanvas& t) { t.label->lineSpacing = 2; }},
        FieldCase{"Overflow", [](DirtyCanvas& t) { t.label->text = "one two three four five six"; },
                  [](DirtyCanvas& t) { t.label->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow; }},
        FieldCase{"RichText", [](DirtyCanvas& t) { t.label->text = "<b>one</b>"; },
                  [](DirtyCanvas& t) { t.label->supportRichText = false; }},
        FieldCase{"Padding", nullptr, [](DirtyCanvas& t) { DirtyCanvasFields::Group(t)->padding.top = 7; }},
        FieldCase{"Spacing",
                  [](DirtyCanvas& t) {
                      // Spacing lies between children, so one label alone would not show it.
                      RectTransform::Create("Second", t.list->gameObject())->gameObject()->AddComponent<engine::Text>()->text = "two";
                  },
                  [](DirtyCanvas& t) { DirtyCanvasFields::Group(t)->spacing = 5; }},
        FieldCase{"Fitter", nullptr,
                  [](DirtyCanvas& t) {
                      // The width was fixed at 60 until now; from here it follows the label's
                      // preferred width.
                      t.list->gameObject()->GetComponent<engine::ContentSizeFitter>()->horizontalFit =
                          engine::ContentSizeFitter::FitMode::PreferredSize;
                  }},
        FieldCase{"AspectRatio", [](DirtyCanvas& t) { DirtyCanvasFields::AddAspect(t, 1); },
                  [](DirtyCanvas& t) { DirtyCanvasFields::Aspect(t)->aspectRatio = 2; }},
        FieldCase{"AspectMode", [](DirtyCanvas& t) { DirtyCanvasFields::AddAspect(t, 1)->aspectMode = {}; },
                  [](DirtyCanvas& t) {
                      // The fitter was added with a value-initialised mode, so this write is what
                      // makes the height follow the width.
                      DirtyCanvasFields::Aspect(t)->aspectMode = engine::AspectRatioFitter::AspectMode::WidthControlsHeight;
                  }},
        FieldCase{"ElementHeight", DirtyCanvasFields::AddElement,
                  [](DirtyCanvas& t) { DirtyCanvasFields::Element(t)->m_MinHeight = 50; }},
        FieldCase{"ElementPreferred", DirtyCanvasFields::AddElement,
                  [](DirtyCanvas& t) { DirtyCanvasFields::Element(t)->m_PreferredHeight = 50; }},
        FieldCase{"ElementIgnored", DirtyCanvasFields::AddElement,
                  [](DirtyCanvas& t) { DirtyCanvasFields::Element(t)->m_IgnoreLayout = true; }},
        FieldCase{"Sprite",
                  [](DirtyCanvas& t) {
                      // With the label inactive the picture is the list's one active child, so the
                      // list's height can come from nothing else.
                      t.label->gameObject()->SetActive(false);
                      DirtyCanvas::Box("Picture", t.list, {0, 0}, {5, 5}, {1, 1, 1, 1});
                  },
                  [](DirtyCanvas& t) {
                      auto sprite = std::make_shared<engine::Sprite>();
                      // The rect is set and no texture is given: its height of 30 is what the
                      // layout is to pick up.
                      sprite->rect = {0, 0, 8, 30};
                      t.list->gameObject()->children().back()->GetComponent<Image>()->sprite = sprite;
                  }}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

TEST_F(DirtyCanvas, AWriteThatChangesNothingOrLiesOutsideTheCanvasesReadsNothingTwice) {
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<engine::LayoutElement>();
    Draw();
    const uint64_t reads = C(left)->uncheckedReads();
    // Writing the same text must not count as a change: not one read follows.
    label->text = "one";  // as it was
    Draw();
    EXPECT_EQ(C(left)->uncheckedReads(), reads);
    loose->m_MinWidth = 3;  // read once to find nothing changed, then no more
    const uint64_t runs = C(left)->layoutRuns();
    Draw();
    // The left canvas does look, though the element is not in it: the write is noticed before it
    // is known whom it concerns. Its own inputs turn out unchanged, so no layout runs.
    EXPECT_GT(C(left)->uncheckedReads(), reads);
    EXPECT_EQ(C(left)->layoutRuns(), runs);
    const uint64_t once = C(left)->uncheckedReads();
    Draw();
    EXPECT_EQ(C(left)->uncheckedReads(), once);
}

TEST_F(DirtyCanvas, AMaskShowingItsGraphicAgainDrawsIt) {
    auto* mask = red->gameObject()->AddComponent<engine::Mask>();
    mask->showMaskGraphic = false;
    Draw();
    EXPECT_LT(offscreen->PixelAt(40, 30).r, 0.5f);
    mask->showMaskGraphic = true;
    Draw();
    EXPECT_GT(offscreen->PixelAt(40, 30).r, 0.9f);
}

TEST_F(DirtyCanvas, ATweenMarksEveryFrameItMovesAndNoneAfter) {
    engine::TweenAnchorPos(red->rectTransform(), {-40, 0}, 0.1);
    int moving = 0;
    // Twelve frames of 1/60 s are twice the 0.1 s of the tween. About six of them move the box,
    // and 5 as the lower bound leaves room for one that falls on an edge.
    for (int i = 0; i < 12; ++i) moving += DrawnFrame().leftBuilds > 0;
    EXPECT_GE(moving, 5);
    EXPECT_EQ(red->rectTransform()->anchoredPosition(), (Vector2{-40, 0}));
    // The target y 0 is the middle of the screen, 60 px from the top.
    EXPECT_GT(offscreen->PixelAt(40, 60).r, 0.9f);
    Counts idle = DrawnFrame();
    EXPECT_EQ(idle.leftLayouts + idle.leftBuilds, 0u);
}

TEST_F(DirtyCanvas, ADestroyedGraphicLeavesTheListsAtOnce) {
    EXPECT_TRUE(HasItem(blue));
    // No frame runs after this, so the item has to go during the call. From here on `blue` is only
    // compared as an address.
    engine::GameObject::DestroyImmediate(blue->gameObject());
    EXPECT_FALSE(HasItem(blue));
    std::vector<engine::RaycastResult> hits;
    engine::GraphicRaycaster::RaycastAll({120, 30}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(DirtyCanvas, DeactivatingAParentHidesItsSubtreeAndReactivatingShowsIt) {
    EXPECT_TRUE(HasItem(label));
    list->gameObject()->SetActive(false);
    // Checked without a step in between: activity changes the item list at once, while the red box
    // beside the list keeps its item.
    EXPECT_FALSE(HasItem(label));
    EXPECT_TRUE(HasItem(red));
    list->gameObject()->SetActive(true);
    EXPECT_TRUE(HasItem(label));
}

// A scroll view in the right canvas: a 40x40 viewport over a 40x120 content.
class DirtyScroll : public DirtyCanvas {
protected:
    void SetUp() override {
        DirtyCanvas::SetUp();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        view = RectTransform::Create("View", right->gameObject());
        view->SetSizeDelta({40, 40});
        view->gameObject()->AddComponent<Image>()->color = {1, 1, 1, 0.1f};
        scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        content = RectTransform::Create("Content", view->gameObject());
        content->SetSizeDelta({40, 120});
        // Pivot and anchors at the top centre make position 0 the top of the content, and a
        // positive y the distance scrolled.
        content->SetPivot({0.5f, 1});
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        scroll->content = content;
        scroll->horizontal = false;
        // With inertia the content could glide on after the drag, and the frames meant to be idle
        // would still move it.
        scroll->inertia = false;
        Draw();
        Draw();
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(DirtyScroll, AnIdleScrollViewLaysOutNothingAndADragMovesAndRedrawsItsCanvas) {
    Counts idle = DrawnFrame();
    EXPECT_EQ(idle.rightLayouts + idle.rightBuilds, 0u);
    // The view's centre is at (80, 60) on screen; drag the content up 30 px.
    Counts before = Now();
    // The viewport covers x 60 to 100 and y 40 to 80, so the drag starts inside it. The content
    // can travel 120 - 40 = 80 px, more than the 30 px of the drag, so its end does not get in the
    // way.
    Drag({80, 50}, {80, 80}, 6);
    Draw();
    Counts after = Now();
    // Asks for more than 10 and not for the full 30, since part of a drag can go into recognising
    // it.
    EXPECT_GT(content->anchoredPosition().y, 10.f);
    EXPECT_GT(after.rightBuilds, before.rightBuilds);
    EXPECT_EQ(after.leftLayouts, before.leftLayouts);
    EXPECT_EQ(after.leftBuilds, before.leftBuilds);
    Draw();
    idle = DrawnFrame();
    EXPECT_EQ(idle.rightLayouts + idle.rightBuilds, 0u);
}

}  // namespace
