/*
 * Checks where UI boxes end up, against numbers worked out by hand. The scaler cases compute a
 * factor from a screen size with no scene; the other tests place RectTransforms under the
 * fixture's canvas, which starts at 1136 x 640 units and a scale of 1. Groups and fitters set
 * sizes when a layout pass runs, so their tests force a rebuild or a canvas update before reading
 * a box, while anchors, conversions and reparenting are read straight after the setters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiWorld.h"
#include "tests/support/CasePrinter.h"

using engine::CanvasScaler;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

using testing_support::operator<<;

// A child's box in its parent's space.
Rect InParent(const RectTransform* rt) {
    // localPosition is where the child's pivot sits and rect() is measured from that pivot, so the
    // sum is the lower left corner. Rotation and scale are left out, so it holds for children with
    // neither.
    engine::Vector3 p = rt->localPosition();
    Rect r = rt->rect();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
}

void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

struct ScalerCase {
    // Becomes part of the test's name, so it must be unique in the suite and made of letters and
    // digits.
    const char* label;
    Vector2 screen;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
};
void CaseDetail(const ScalerCase& c, std::ostream& os) { os << "scale " << c.expected; }

class ScalerMaths : public testing::TestWithParam<ScalerCase> {};

TEST_P(ScalerMaths, ScaleFactorFromScreen) {
    const ScalerCase& c = GetParam();
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    // This is the answer itself in ConstantPixelSize; the other mode must ignore it, as the
    // reference case shows by expecting 1.
    scaler.scaleFactor = 2;
    scaler.referenceResolution = {1136, 640};
    scaler.screenMatchMode = c.match;
    scaler.matchWidthOrHeight = c.matchWidthOrHeight;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f);
}

using SM = CanvasScaler::ScreenMatchMode;
constexpr auto kScale = CanvasScaler::ScaleMode::ScaleWithScreenSize;
// At 1280 x 960 the ratios to the reference are 1280 / 1136 = 1.127 across and 960 / 640 = 1.5 up.
// Expand takes the smaller, so the canvas is at least the reference size on both axes; Shrink
// takes the larger, so it is at most that.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalerMaths,
    testing::Values(ScalerCase{"reference", {1136, 640}, kScale, SM::MatchWidthOrHeight, 0, 1},
                    ScalerCase{"double", {2272, 1280}, kScale, SM::MatchWidthOrHeight, 0, 2},
                    ScalerCase{"fourThirdsWidth", {1280, 960}, kScale, SM::MatchWidthOrHeight, 0, 1280.f / 1136},
                    ScalerCase{"fourThirdsHeight", {1280, 960}, kScale, SM::MatchWidthOrHeight, 1, 1.5f},
                    // Half way in log space: 2x wider and as tall gives sqrt(2).
                    ScalerCase{"halfMatch", {2272, 640}, kScale, SM::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},
                    ScalerCase{"expand", {1280, 960}, kScale, SM::Expand, 0, 1280.f / 1136},
                    ScalerCase{"shrink", {1280, 960}, kScale, SM::Shrink, 0, 1.5f},
                    ScalerCase{"constant", {1280, 960}, CanvasScaler::ScaleMode::ConstantPixelSize, SM::Expand, 0, 2}),
    [](const auto& info) { return std::string(info.param.label); });

class CanvasLayout : public testing_support::UiWorld {};

// The same anchored boxes at 16:9 and 4:3, the canvas matching the width.
TEST_F(CanvasLayout, AnchoredBoxesFollowTheScreenShape) {
    // Anchor and pivot are both the top right corner, so the position is the gap from it: the box
    // ends at (1126, 630) and starts at (1026, 580).
    auto* corner = RectTransform::Create("Corner", canvas->gameObject());
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    corner->SetSizeDelta({100, 50});
    auto* inset = RectTransform::Create("Inset", canvas->gameObject());
    inset->SetStretch();
    // On a stretched axis this is added to the parent's size, so -20 leaves a margin of 10 on each
    // side.
    inset->SetSizeDelta({-20, -20});

    ExpectRectNear(corner->ScreenRect(), {1026, 580, 100, 50});
    ExpectRectNear(inset->ScreenRect(), {10, 10, 1116, 620});

    engine::Screen::SetSize(1024, 768);  // scale 1024/1136, canvas 1136 x 852
    float s = 1024.f / 1136;
    EXPECT_NEAR(canvas->size().y, 852, 0.01f);
    // In canvas units x is unchanged, as the width is still 1136, and y becomes 852 - 10 - 50 =
    // 792; s then turns units into pixels.
    ExpectRectNear(corner->ScreenRect(), {1026 * s, 792 * s, 100 * s, 50 * s});
    ExpectRectNear(inset->ScreenRect(), {10 * s, 10 * s, 1024 - 20 * s, 768 - 20 * s});
}

TEST_F(CanvasLayout, ScreenAndLocalPointsConvertBothWays) {
    auto* parent = RectTransform::Create("Parent", canvas->gameObject());
    parent->SetAnchoredPosition({100, 0});
    auto* box = RectTransform::Create("Box", parent->gameObject());
    box->SetLocalRotationZ(90);
    box->SetLocalScale({2, 2, 1});

    // Centre of the canvas is (568, 320); the parent sits 100 to the right.
    Vector2 screen = box->LocalPointToScreenPoint({10, 5});
    // Scale applies before rotation: (10, 5) doubles to (20, 10), and a quarter turn
    // counterclockwise makes that (-10, 20) from the pivot at (668, 320).
    EXPECT_NEAR(screen.x, 668 - 10, 1e-3f);
    EXPECT_NEAR(screen.y, 320 + 20, 1e-3f);
    Vector2 local;
    ASSERT_TRUE(box->ScreenPointToLocalPoint(screen, local));
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 5, 1e-3f);
    EXPECT_TRUE(box->ContainsScreenPoint({668, 320}));
    EXPECT_FALSE(box->ContainsScreenPoint({668 + 101, 320}));

    // A zero scale flattens the box to a point, so there is no inverse to apply and the conversion
    // has to report failure.
    box->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(box->ScreenPointToLocalPoint(screen, local));
}

TEST_F(CanvasLayout, ReparentingKeepsTheWorldPlace) {
    auto* a = RectTransform::Create("A", canvas->gameObject());
    a->SetAnchoredPosition({-200, 50});
    a->SetLocalScale({2, 2, 1});
    auto* b = RectTransform::Create("B", canvas->gameObject());
    b->SetAnchoredPosition({300, -100});
    engine::Vector3 before = b->position();
    // Keeping the world place means undoing the parent's scale of 2: the local scale becomes 0.5
    // and the local position (500, -150) / 2 = (250, -75).
    b->SetParent(a, true);
    EXPECT_NEAR(b->position().x, before.x, 1e-3f);
    EXPECT_NEAR(b->position().y, before.y, 1e-3f);
    EXPECT_NEAR(b->localScale().x, 0.5f, 1e-5f);
    // The local x of 250 carries over to the canvas, where b stood at 300 before.
    b->SetParent(canvas, false);
    EXPECT_NE(b->position().x, before.x);  // the local values were kept instead
}

TEST_F(CanvasLayout, VerticalGroupSkipsInactiveChildrenAndFitsItsContent) {
    auto* group = RectTransform::Create("List", canvas->gameObject());
    group->SetSizeDelta({200, 300});
    auto* layout = group->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->padding = {5, 0, 10, 0};
    layout->spacing = 4;
    // With height neither controlled nor expanded, children keep their own; the width is still
    // driven, so the 10 given below gives way to 200 - 5 = 195.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    auto child = [&](const char* name, float height) {
        auto* rt = RectTransform::Create(name, group->gameObject());
        rt->SetSizeDelta({10, height});
        return rt;
    };
    auto* a = child("A", 30);
    auto* hidden = child("Hidden", 50);
    auto* c = child("C", 20);
    hidden->gameObject()->SetActive(false);

    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // The group spans -150..150 in y. A's top is 150 - 10 = 140, so its bottom is 110; C follows
    // at 110 - 4 - 20 = 86, with neither height nor spacing spent on the inactive child.
    ExpectRectNear(InParent(a), {-95, 110, 195, 30});
    ExpectRectNear(InParent(c), {-95, 86, 195, 20});

    auto* fitter = group->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    EXPECT_NEAR(group->size().y, 10 + 30 + 4 + 20, 1e-3f);

    hidden->gameObject()->SetActive(true);
    // A general update, not a rebuild of this group, so the activation has to be picked up on its
    // own. The third child adds its 50 and one more spacing.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(group->size().y, 10 + 30 + 4 + 50 + 4 + 20, 1e-3f);
}

TEST_F(CanvasLayout, HorizontalGroupSharesSpareWidth) {
    auto* group = RectTransform::Create("Row", canvas->gameObject());
    group->SetSizeDelta({200, 40});
    auto* layout = group->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 10;
    std::vector<RectTransform*> cells;
    for (const char* name : {"A", "B", "C"}) {
        auto* rt = RectTransform::Create(name, group->gameObject());
        rt->gameObject()->AddComponent<engine::LayoutElement>()->m_PreferredWidth = 50;
        cells.push_back(rt);
    }
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // 170 preferred, 30 spare shared by three flexible cells; heights fill the row.
    ExpectRectNear(InParent(cells[0]), {-100, -20, 60, 40});
    ExpectRectNear(InParent(cells[1]), {-30, -20, 60, 40});
    ExpectRectNear(InParent(cells[2]), {40, -20, 60, 40});

    cells[1]->gameObject()->AddComponent<engine::LayoutElement>()->m_IgnoreLayout = true;
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(group);
    // Two cells remain: 2 * 50 + 10 = 110 is preferred and the spare 90 adds 45 to each, so both
    // are 95 wide and the last starts at 5.
    EXPECT_NEAR(InParent(cells[2]).x, -100 + 95 + 10, 1e-3f);
}

struct AspectCase {
    const char* label;
    engine::AspectRatioFitter::AspectMode mode;
    float ratio;
    Vector2 expected;
};
void CaseDetail(const AspectCase& c, std::ostream& os) { os << "ratio " << c.ratio; }

// UiWorld is already a gtest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would add a second testing::Test base.
class AspectFitting : public testing_support::UiWorld, public testing::WithParamInterface<AspectCase> {};

TEST_P(AspectFitting, BoxKeepsTheRatio) {
    auto* parent = RectTransform::Create("Frame", canvas->gameObject());
    parent->SetSizeDelta({400, 200});
    auto* box = RectTransform::Create("Picture", parent->gameObject());
    box->SetSizeDelta({120, 10});
    auto* fitter = box->gameObject()->AddComponent<engine::AspectRatioFitter>();
    fitter->aspectMode = GetParam().mode;
    fitter->aspectRatio = GetParam().ratio;
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(box->size().x, GetParam().expected.x, 1e-3f);
    EXPECT_NEAR(box->size().y, GetParam().expected.y, 1e-3f);
}

using AM = engine::AspectRatioFitter::AspectMode;
// The ratio is width over height. The first two modes keep one side of the 120 x 10 box: 120 / 2 =
// 60 and 10 * 3 = 30. The parent modes drop its size: the largest square inside 400 x 200 is 200
// wide, and the smallest that covers it is 400.
INSTANTIATE_TEST_SUITE_P(Modes, AspectFitting,
                         testing::Values(AspectCase{"widthControls", AM::WidthControlsHeight, 2, {120, 60}},
                                         AspectCase{"heightControls", AM::HeightControlsWidth, 3, {30, 10}},
                                         AspectCase{"fitInParent", AM::FitInParent, 1, {200, 200}},
                                         AspectCase{"envelopeParent", AM::EnvelopeParent, 1, {400, 400}}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
