#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdSdk.h"

using platform::AdSdk;

namespace {

// Collects what the SDK reports, and on which thread.
struct Heard {
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    void Add(std::string e) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
};

class AdSdkStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        AdSdk::Reset();
        auto& sdk = AdSdk::Get();
        sdk.AddOnSdkInitializedEvent([this](const AdSdk::SdkConfiguration&) { heard.Add("init"); });
        AdSdk::RewardedEvents r;
        r.OnAdLoadedEvent.push_back([this](const std::string& u) { heard.Add("loaded " + u); });
        r.OnAdLoadFailedEvent.push_back([this](const std::string& u, int c) { heard.Add("loadFailed " + u + " " + std::to_string(c)); });
        r.OnAdDisplayFailedEvent.push_back([this](const std::string& u, int) { heard.Add("displayFailed " + u); });
        r.OnAdDisplayedEvent.push_back([this](const std::string& u) { heard.Add("displayed " + u); });
        r.OnAdHiddenEvent.push_back([this](const std::string& u) { heard.Add("hidden " + u); });
        r.OnAdReceivedRewardEvent.push_back([this](const std::string& u, const AdSdk::Reward&) { heard.Add("reward " + u); });
        sdk.AddRewardedListeners(r);
        AdSdk::InterstitialEvents i;
        i.OnAdHiddenEvent.push_back([this](const std::string& u) { heard.Add("ihidden " + u); });
        i.OnAdLoadFailedEvent.push_back([this](const std::string& u, int c) { heard.Add("iloadFailed " + u + " " + std::to_string(c)); });
        sdk.AddInterstitialListeners(i);
    }
    void TearDown() override { AdSdk::Reset(); }
    std::vector<std::string> Events() {
        AdSdk::Get().WaitIdle();
        std::lock_guard<std::mutex> lock(heard.mutex);
        return heard.events;
    }
    Heard heard;
};

using V = std::vector<std::string>;

TEST_F(AdSdkStandIn, EventsArriveOnTheSdkThreadInOrder) {
    auto& sdk = AdSdk::Get();
    sdk.InitializeSdk();
    sdk.LoadRewardedAd("r1");
    EXPECT_EQ(Events(), (V{"init", "loaded r1"}));
    EXPECT_TRUE(sdk.IsRewardedAdReady("r1"));
    sdk.ShowRewardedAd("r1");
    EXPECT_EQ(Events(), (V{"init", "loaded r1", "displayed r1", "reward r1", "hidden r1"}));
    EXPECT_FALSE(sdk.IsRewardedAdReady("r1"));  // a shown advert must be loaded again
    for (auto id : heard.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(AdSdkStandIn, LoadsBeforeInitialisationAreDropped) {
    AdSdk::Get().LoadRewardedAd("r1");
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(AdSdk::Get().IsRewardedAdReady("r1"));
}

struct ScriptCase {
    const char* name;
    AdSdk::Script script;
    V afterShow;  // events after "init" and the load
};

class Scripts : public AdSdkStandIn, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Scripts, ShowFollowsTheScript) {
    auto& sdk = AdSdk::Get();
    sdk.SetScript(AdSdk::AdKind::Rewarded, GetParam().script);
    sdk.InitializeSdk();
    sdk.LoadRewardedAd("u");
    Events();
    size_t before = Events().size();
    sdk.ShowRewardedAd("u");
    auto all = Events();
    EXPECT_EQ(V(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), GetParam().afterShow);
}

AdSdk::Script Make(bool fill, bool displayFails, bool reward, bool rewardFirst) {
    AdSdk::Script s;
    s.fill = fill;
    s.displayFails = displayFails;
    s.reward = reward;
    s.rewardBeforeHidden = rewardFirst;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scripts,
    ::testing::Values(ScriptCase{"watched", Make(true, false, true, true), {"displayed u", "reward u", "hidden u"}},
                      ScriptCase{"rewardAfterClose", Make(true, false, true, false), {"displayed u", "hidden u", "reward u"}},
                      ScriptCase{"skipped", Make(true, false, false, true), {"displayed u", "hidden u"}},
                      ScriptCase{"displayFails", Make(true, true, true, true), {"displayFailed u"}},
                      ScriptCase{"noFill", Make(false, false, true, true), {"displayFailed u"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdSdkStandIn, ManualCloseAndFailedLoadCode) {
    auto& sdk = AdSdk::Get();
    AdSdk::Script manual;
    manual.autoClose = false;
    sdk.SetScript(AdSdk::AdKind::Interstitial, manual);
    sdk.InitializeSdk();
    sdk.LoadInterstitial("i1");
    Events();
    sdk.ShowInterstitial("i1");
    Events();
    EXPECT_TRUE(sdk.IsShowing());
    EXPECT_EQ(sdk.ShowingUnit(), "i1");
    sdk.CloseShownAd();
    sdk.CloseShownAd();  // a second close of the same advert does nothing
    EXPECT_EQ(Events().back(), "ihidden i1");
    EXPECT_EQ(sdk.shows(AdSdk::AdKind::Interstitial), 1);

    AdSdk::Script empty;
    empty.fill = false;
    empty.loadErrorCode = 204;
    sdk.SetScript(AdSdk::AdKind::Rewarded, empty);
    sdk.LoadRewardedAd("r");
    EXPECT_EQ(Events().back(), "loadFailed r 204");
}

}  // namespace
