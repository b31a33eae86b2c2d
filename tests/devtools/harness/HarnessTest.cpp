#include <gtest/gtest.h>

#include <memory>

#include "devtools/harness/Dev2UITester.h"
#include "devtools/harness/K_SDK_Test.h"
#include "devtools/panel/DevButtonNext.h"
#include "devtools/panel/DevGUIRenderer.h"
#include "devtools/panel/DevPannel.h"
#include "engine/core/Resources.h"
#include "foundation/core/EventCenter.h"
#include "services/analytics/BDTrackAdapter.h"
#include "services/analytics/GDTActionTrackAdapter.h"
#include "services/ads/AdManager.h"
#include "services/sdk/LocalNotification.h"
#include "tests/services/ads/SpyAd.h"
#include "tests/services/sdk/SdkWorld.h"

using K_SDK::ADTYPE;
using K_SDK::EventCenter;
using K_SDK::EventCenterName;
using Kestrel::Develope::DevButtonNext;
using Kestrel::Develope::DevGUIRenderer;
using Kestrel::Develope::IDevGUIContainer;

namespace {

using testing_support::SpyAd;

class SdkHarness : public testing_support::SpyAdWorld {};

TEST_F(SdkHarness, StartKeepsTheFacadesRewardCloseListener) {
    // The facade must already be listening, or the count would not show whether Start adds its
    // listener or replaces the existing one; adding gives exactly before + 1.
    size_t before = EventCenter::ListenerCount("RewardClose");
    ASSERT_GT(before, 0u);
    K_SDK::Test::Start(nullptr);
    EXPECT_EQ(EventCenter::ListenerCount("RewardClose"), before + 1);
    EXPECT_TRUE(log().ContainsAny("=========Test.Start()=============="));
    EXPECT_TRUE(log().ContainsAny("AppVersionCode:"));
    EventCenter::SendEvent(EventCenterName::PlayVideoName, std::string("reward"));
    EXPECT_TRUE(log().ContainsAny("=========================播放 reward 广告"));
    // The callback must be set before it is called; the 7 passed in comes back at the end of the
    // shown text.
    ASSERT_TRUE(*LocalNotification::OnNotificationClick);
    (*LocalNotification::OnNotificationClick)(7);
    EXPECT_EQ(K_SDK::Test::Shown(), "这是点击通知的ID:7");
}

// The reward buttons show the kind they tested and report what happened.
TEST_F(SdkHarness, RewardButtonsReportTheRealOutcome) {
    auto vungle = std::make_shared<SpyAd>();
    ads->AdCtr()->RegisterAd(ADTYPE::A_VungleAd, vungle);
    K_SDK::Test::Start(nullptr);
    K_SDK::Test::Btn_ShowRewardAd();
    K_SDK::Test::Btn_VungleRewardAd();
    EXPECT_TRUE(spy->rewardKinds.empty() && vungle->rewardKinds.empty()) << "nothing was ready";
    spy->rewardReady = vungle->rewardReady = true;
    struct Case {
        void (*button)();
        EventCenterName event;
        const char* reported;
    };
    const std::vector<Case> cases = {
        {&K_SDK::Test::Btn_ShowRewardAd, EventCenterName::RewardComplete, "服务器配置广告->发放了奖励"},
        {&K_SDK::Test::Btn_ShowRewardAd, EventCenterName::RewardFail, "服务器配置广告->没有发放奖励"},
        {&K_SDK::Test::Btn_VungleRewardAd, EventCenterName::RewardComplete, "发放奖励物品"},
        {&K_SDK::Test::Btn_VungleRewardAd, EventCenterName::RewardFail, "没有发放奖励物品"},
    };
    for (const auto& c : cases) {
        log().Clear();
        c.button();
        if (c.button == &K_SDK::Test::Btn_ShowRewardAd) {  // the server's weighting picks the network
            EXPECT_TRUE(log().ContainsAny("随机=======")) << c.reported;
        }
        EventCenter::SendEvent(c.event);
        EventCenter::SendEvent(EventCenterName::RewardClose);
        Step(2);
        EXPECT_TRUE(log().ContainsAny(c.reported)) << c.reported;
        if (c.event == EventCenterName::RewardComplete) {
            EXPECT_FALSE(log().ContainsAny("没有发放奖励")) << c.reported;
        }
        EXPECT_EQ(K_SDK::Test::Shown(), "激励视频关闭了");
    }
    EXPECT_EQ(spy->rewardKinds.size(), 2u);
    EXPECT_EQ(vungle->rewardKinds, (std::vector<ADTYPE>{ADTYPE::A_VungleAd, ADTYPE::A_VungleAd}));
}

// The analytics buttons report what they count, the rating as given, and index 14 is no button.
TEST_F(SdkHarness, AnalyticsButtonsReportTheirValues) {
    std::vector<std::string> reported;
    BDTrackAdapter::observerForTests = [&](const std::string& call) { reported.push_back(call); };
    GDTActionTrackAdapter::observerForTests = [&](const std::string& call) { reported.push_back(call); };
    for (int i = 0; i < 2; ++i) K_SDK::Test::Btn_updateLevelEvent();
    K_SDK::Test::Btn_GDTActionTrack(12);
    BDTrackAdapter::observerForTests = nullptr;
    GDTActionTrackAdapter::observerForTests = nullptr;
    EXPECT_EQ(reported, (std::vector<std::string>{"updateLevelEventWithLevel(1)", "updateLevelEventWithLevel(2)",
                                                  "reportRateActionWithRate(4.5)"}));
}

// With an attribution id configured, the start-up check shows its alert: index 0 runs it, 14 not.
class GdtHarness : public testing_support::SdkWorld {};

TEST_F(GdtHarness, OnlyIndexZeroStartsTheAttribution) {
    engine::Resources::SetOverride("KSDK/Android/GooglePlay/AnalyzeAsset", R"({"GDTActionAppID":"throwaway-id"})");
    K_SDK::Test::Btn_GDTActionTrack(14);
    EXPECT_TRUE(native().alerts().empty());
    K_SDK::Test::Btn_GDTActionTrack(0);
    EXPECT_EQ(native().alerts().size(), 1u);
}

TEST_F(SdkHarness, InterstitialNotReadyAndCountersAndTexts) {
    K_SDK::Test::Btn_ShowInter();
    EXPECT_TRUE(log().ContainsAny("插页广告未准备好"));
    for (int i = 0; i < 3; ++i) K_SDK::Test::Btn_updateLevelEvent();
    // level belongs to the class and not to a page object, so three presses reach 3 only when
    // counting starts from 0.
    EXPECT_EQ(K_SDK::Test::level, 3);
    K_SDK::Test::Btn_HideBanner();
    EXPECT_EQ(K_SDK::Test::Shown(), "隐藏底部广告");
    K_SDK::Test::Btn_IsNotificationOpen();
    // The answer depends on the system the test runs on, so either text is accepted.
    EXPECT_TRUE(K_SDK::Test::Shown() == "通知打开了" || K_SDK::Test::Shown() == "通知未打开");
}

TEST_F(SdkHarness, PanelSampleMakesThePagesOnItsPath) {
    DevGUIRenderer::Init();
    Kestrel::Develope::Dev2UITester::StartTest();
    std::shared_ptr<IDevGUIContainer> page = DevGUIRenderer::root();
    // Each name is looked up in the page opened by the previous one, so the two "1" entries are
    // different buttons on different levels.
    for (const char* name : {"你好", "1", "1"}) {
        // The cast gives null for a missing child as well as for one of another type, and the
        // assertion stops the test before it is used.
        auto next = std::dynamic_pointer_cast<DevButtonNext>(page->FindChild(name));
        ASSERT_TRUE(next) << name;
        page = next->NextPannel();
        // Every page opened on this path must start with its "返回" entry.
        EXPECT_EQ(page->GetContents().front()->NameID(), "返回");
    }
    // Reached after three steps down, so this entry is looked up on the deepest page of the path.
    EXPECT_TRUE(page->FindChild("a"));
}

}  // namespace
