/*
 * Checks how the adaptation component sorts screens into pads and phones and how it sets the
 * canvas scaler. The component publishes its results as statics, so the tests read them from the
 * class rather than from an instance. One suite starts it afresh on each listed screen; the other
 * keeps one instance alive and resizes the screen under it.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemInfo.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ScreenAdaptCtrl.h"
#include "tests/foundation/KestrelWorld.h"
#include "tests/support/CasePrinter.h"

namespace {

using testing_support::operator<<;

struct PadCase {
    const char* name;
    int width, height;
    const char* model;
    bool isPad;
    bool notch;
};
void CaseDetail(const PadCase& c, std::ostream& os) {
    os << c.width << "x" << c.height << (c.isPad ? ", pad" : ", phone");
}

class ScreenAdapt : public testing_support::KestrelWorld, public ::testing::WithParamInterface<PadCase> {};
class ScreenAdaptFollows : public testing_support::KestrelWorld {};

// The pad test is the aspect, whatever the model says; the model only shows in the log.
TEST_P(ScreenAdapt, PadFromTheLongOverTheShortSide) {
    const PadCase& c = GetParam();
    // Size and model are set before the component exists, so its first step already sees them.
    engine::Screen::SetSize(c.width, c.height);
    engine::SystemInfo::SetDeviceModel(c.model);
    auto* rt = engine::RectTransform::Create("Canvas");
    auto* scaler = rt->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1136, 640};
    rt->gameObject()->AddComponent<ScreenAdaptCtrl>();
    Step(1);
    EXPECT_EQ(ScreenAdaptCtrl::IsPad, c.isPad);
    EXPECT_EQ(ScreenAdaptCtrl::IsNotch(), c.notch);
    // The published aspect is width over height, unlike the pad test: 768x1024 gives 0.75 here,
    // yet its long over short side is 1.33, the same as the landscape tablet.
    EXPECT_FLOAT_EQ(ScreenAdaptCtrl::ScreenAspect, static_cast<float>(c.width) / static_cast<float>(c.height));
    EXPECT_FLOAT_EQ(ScreenAdaptCtrl::FullScreenSize.z, 0);
    // The log follows the model's first letter, so the wide phone with an iPad model logs as an
    // iPad while IsPad stays false.
    EXPECT_TRUE(log().ContainsAny(c.model[0] == 'i' ? "Screen adapt IPad" : "pc"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenAdapt,
                         ::testing::Values(PadCase{"Tablet", 1024, 768, "iPad7,1", true, false},
                                           PadCase{"WidePhone", 2436, 1125, "iPad13,4", false, false},
                                           PadCase{"PortraitTablet", 768, 1024, "PC", true, false},
                                           PadCase{"TallPortraitPhone", 720, 1600, "PC", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new screen size re-runs the adaptation as a start on that screen would; once the component is
// gone, its statics keep the last screen it saw.
TEST_F(ScreenAdaptFollows, EveryNewScreenSize) {
    engine::Screen::SetSize(1136, 640);
    auto* rt = engine::RectTransform::Create("Canvas");
    auto* scaler = rt->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1136, 640};
    rt->gameObject()->AddComponent<ScreenAdaptCtrl>();
    Step(1);
    struct Shape {
        int width, height;
        float match, scale;
        bool pad;
    } shapes[] = {{1024, 768, 0, 1, true}, {2400, 1080, 1, 1.25196f, false}, {1080, 1920, 0, 1, false}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        engine::Screen::SetSize(s.width, s.height);
        // No frame is stepped after SetSize, so the component must adapt within that call.
        EXPECT_FLOAT_EQ(ScreenAdaptCtrl::ScreenAspect, static_cast<float>(s.width) / static_cast<float>(s.height));
        EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, s.match);
        EXPECT_NEAR(ScreenAdaptCtrl::FullScreenScale.x, s.scale, 1e-4);
        EXPECT_NEAR(ScreenAdaptCtrl::FullScreenSize.x, 1136 * s.scale, 0.05);
        EXPECT_EQ(ScreenAdaptCtrl::IsPad, s.pad);
    }
    engine::GameObject::DestroyImmediate(rt->gameObject());
    // Differs from the last shape, so a component still listening would change the aspect from
    // 0.5625 to 1.33.
    engine::Screen::SetSize(1024, 768);
    EXPECT_FLOAT_EQ(ScreenAdaptCtrl::ScreenAspect, 1080.f / 1920.f);
}

}  // namespace
