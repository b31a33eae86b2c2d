/*
 * Drives a scripted advert SDK through its public calls and checks which callbacks arrive, in what
 * order and on which thread. Callbacks run on the SDK's own thread and append to a mutex-guarded
 * record, which the tests read through Events() once the SDK has gone idle. A show needs a load
 * that has already been reported, so tests that show an advert wait between the two steps. Scripts
 * set beforehand decide how loads and shows turn out. The SDK is a process-wide singleton, so the
 * fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/frontend/Gui.h"
#include "platform/ads/AdSdk.h"
#include "tests/support/CasePrinter.h"

using platform::AdSdk;

namespace {

using testing_support::operator<<;

// Collects what the SDK reports, and on which thread.
struct Heard {
    // Guards both vectors, which the SDK thread fills while the test thread reads.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    // Both pushes happen under one lock, so events[i] and threads[i] describe the same callback.
    void Add(std::string e) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(std::move(e));
        threads.push_back(std::this_thread::get_id());
    }
};

class AdSdkStandIn : public ::testing::Test {
protected:
    // The reset comes first so that the listeners attach to a fresh SDK instance. They are added
    // before InitializeSdk, which each test calls itself, so the "init" event is recorded too.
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
        // Only the hidden and load-failed callbacks are recorded for interstitials. A successful
        // interstitial load or display therefore leaves no entry in the record.
        AdSdk::InterstitialEvents i;
        i.OnAdHiddenEvent.push_back([this](const std::string& u) { heard.Add("ihidden " + u); });
        i.OnAdLoadFailedEvent.push_back([this](const std::string& u, int c) { heard.Add("iloadFailed " + u + " " + std::to_string(c)); });
        sdk.AddInterstitialListeners(i);
    }
    // The listeners capture this fixture, so the SDK has to be reset while heard still exists.
    void TearDown() override { AdSdk::Reset(); }
    // Waits before taking the lock. The SDK thread needs the same mutex in Heard::Add, so waiting
    // for it with the lock held could never finish. Returns a copy, so the caller compares without
    // holding the lock. Some tests call it only for the wait.
    std::vector<std::string> Events() {
        AdSdk::Get().WaitIdle();
        std::lock_guard<std::mutex> lock(heard.mutex);
        return heard.events;
    }
    Heard heard;
};

using V = std::vector<std::string>;

// The first Events() call separates load from show: the advert is ready only after "loaded r1" has
// been delivered. The record accumulates, so the second expectation repeats the first two entries.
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

// A callback asking for the SDK while the per-run reset shuts it down gets the SDK it came from,
// never a new one that would outlive the run.
TEST_F(AdSdkStandIn, ACallbackRacingShutdownStartsNoNewSdk) {
    // Kept only to compare addresses; it is not dereferenced after the shutdown.
    AdSdk* old = &AdSdk::Get();
    std::atomic<bool> inside{false};
    std::atomic<AdSdk*> seen{nullptr};
    old->AddOnSdkInitializedEvent([&](const AdSdk::SdkConfiguration&) {
        inside = true;
        // Keeps the callback running long enough for the test thread to enter Shutdown before
        // Get() is called here.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = &AdSdk::Get();
    });
    old->InitializeSdk();
    while (!inside) std::this_thread::yield();
    // The callback writes to locals captured by reference, and seen is read right after this line.
    // The expectation therefore holds only if Shutdown returns after the running callback has
    // finished.
    AdSdk::Shutdown();
    EXPECT_EQ(seen.load(), old);
}

// An early load is not even answered with a failure: the record stays empty and the unit stays
// unready.
TEST_F(AdSdkStandIn, LoadsBeforeInitialisationAreDropped) {
    AdSdk::Get().LoadRewardedAd("r1");
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(AdSdk::Get().IsRewardedAdReady("r1"));
}

// One script for a rewarded advert and the callbacks that a show under it must produce.
struct ScriptCase {
    const char* name;
    AdSdk::Script script;
    V afterShow;  // events after "init" and the load
};
void CaseDetail(const ScriptCase& c, std::ostream& os) { os << c.afterShow.size() << " events after the show"; }

class Scripts : public AdSdkStandIn, public ::testing::WithParamInterface<ScriptCase> {};

// Loads, waits, then compares only the tail of the record that the show added. With "init" and one
// load result recorded, before is 2 and the slice starts at the third event.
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

// Sets the four flags the table varies; the other script fields keep their defaults.
AdSdk::Script Make(bool fill, bool displayFails, bool reward, bool rewardFirst) {
    AdSdk::Script s;
    s.fill = fill;
    s.displayFails = displayFails;
    s.reward = reward;
    s.rewardBeforeHidden = rewardFirst;
    return s;
}

// The first three cases differ in whether the reward comes before the close, after it or not at
// all. A display failure suppresses the reward even though the script grants one. Without fill
// nothing was loaded, and the show answers with the same displayFailed callback.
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
    // Without the automatic close the advert stays up until CloseShownAd, which makes the showing
    // state observable.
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

    // Covers the failed load: with no fill the script's own error code reaches the listener, here
    // as "loadFailed r 204".
    AdSdk::Script empty;
    empty.fill = false;
    empty.loadErrorCode = 204;
    sdk.SetScript(AdSdk::AdKind::Rewarded, empty);
    sdk.LoadRewardedAd("r");
    EXPECT_EQ(Events().back(), "loadFailed r 204");
}

}  // namespace

namespace {

TEST_F(AdSdkStandIn, ReadinessWaitsForItsDelayAndReportsTheConsentState) {
    auto& sdk = AdSdk::Get();
    // Written on the SDK thread and read only after WaitIdle, so it needs no lock.
    int state = -1;
    sdk.AddOnSdkInitializedEvent([&](const AdSdk::SdkConfiguration& c) { state = c.consentDialogState; });
    // The first argument comes back as consentDialogState in the initialisation callback; the
    // second postpones that callback.
    sdk.SetInitialization(1, std::chrono::milliseconds(40));
    // Taken before InitializeSdk so that the measured span covers the whole delay.
    auto start = std::chrono::steady_clock::now();
    sdk.InitializeSdk();
    EXPECT_FALSE(sdk.initialized());
    sdk.WaitIdle();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_EQ(state, 1);
}

// A queued 0 means a successful load and another value is the error code to report. Four loads
// meet three queued results, so the fourth falls through to the default script, which fills.
TEST_F(AdSdkStandIn, QueuedLoadResultsComeFirstThenTheScript) {
    auto& sdk = AdSdk::Get();
    sdk.QueueLoadResults(AdSdk::AdKind::Rewarded, {0, 3, 0});
    sdk.InitializeSdk();
    for (int i = 0; i < 4; ++i) sdk.LoadRewardedAd("r");
    EXPECT_EQ(Events(), (V{"init", "loaded r", "loadFailed r 3", "loaded r", "loaded r"}));
    EXPECT_EQ(sdk.loads(AdSdk::AdKind::Rewarded), 4);
}

// With the reward placed after the close, both rewards follow "hidden u"; the SDK does not merge
// them.
TEST_F(AdSdkStandIn, ADoubleRewardIsReportedTwiceInItsOrder) {
    auto& sdk = AdSdk::Get();
    AdSdk::Script s;
    s.rewardTwice = true;
    s.rewardBeforeHidden = false;
    sdk.SetScript(AdSdk::AdKind::Rewarded, s);
    sdk.InitializeSdk();
    sdk.LoadRewardedAd("u");
    Events();  // ready once the load is reported
    sdk.ShowRewardedAd("u");
    EXPECT_EQ(Events(), (V{"init", "loaded u", "displayed u", "hidden u", "reward u", "reward u"}));
}

// The callback subscribes and starts a load from inside a delivery, so delivery must tolerate
// changes to the listener lists. The fixture records no interstitial loads, hence "late i" can
// come only from the listener added here.
TEST_F(AdSdkStandIn, AListenerMaySubscribeWhileEventsAreDelivered) {
    auto& sdk = AdSdk::Get();
    sdk.AddOnSdkInitializedEvent([this, &sdk](const AdSdk::SdkConfiguration&) {
        AdSdk::InterstitialEvents late;
        late.OnAdLoadedEvent.push_back([this](const std::string& u) { heard.Add("late " + u); });
        sdk.AddInterstitialListeners(late);
        sdk.LoadInterstitial("i");
    });
    sdk.InitializeSdk();
    EXPECT_EQ(Events(), (V{"init", "late i"}));
}

// The key can be checked through KeyEquals, but no recorded call may contain its text.
TEST_F(AdSdkStandIn, TheKeyIsKeptOutOfTheCallRecord) {
    auto& sdk = AdSdk::Get();
    sdk.SetSdkKey("secret-key");
    EXPECT_TRUE(sdk.KeyEquals("secret-key"));
    for (const auto& call : sdk.calls()) EXPECT_EQ(call.find("secret-key"), std::string::npos);
}

// In this viewer the show does not close by itself; the card stays until CloseShownAd. It is drawn
// through Gui, so the test runs a pass and inspects the commands that pass produced.
TEST_F(AdSdkStandIn, InAWindowTheAdvertIsACardThatCountsDownThenOffersItsClose) {
    auto& sdk = AdSdk::Get();
    sdk.SetViewer(AdSdk::Viewer::WindowCard);
    sdk.SetCardSeconds(30);
    sdk.InitializeSdk();
    sdk.LoadInterstitial("i");
    Events();
    sdk.ShowInterstitial("i");
    Events();
    EXPECT_TRUE(sdk.IsShowing()) << "the card waits for the player";
    EXPECT_EQ(sdk.CardSecondsLeft(), 30);
    engine::Gui::RunPass();
    auto texts = [] {
        std::vector<std::string> t;
        for (const auto& c : engine::Gui::commands()) t.push_back(c.text);
        return t;
    };
    EXPECT_EQ(texts(), (V{"Advert", "30"}));
    // Changing the seconds affects the card already on screen: at 0 its second command turns from
    // the number into a button.
    sdk.SetCardSeconds(0);
    engine::Gui::RunPass();
    ASSERT_EQ(engine::Gui::commands().size(), 2u);
    EXPECT_EQ(engine::Gui::commands()[1].kind, engine::Gui::Kind::Button);
    sdk.CloseShownAd();
    EXPECT_EQ(Events().back(), "ihidden i");
    // The command list reflects the latest pass, so a new one is needed to see that the card is
    // gone.
    engine::Gui::RunPass();
    EXPECT_TRUE(engine::Gui::commands().empty()) << "a closed card is not drawn";
}

}  // namespace
