/*
 * Tests the advert manager's interstitial cool-down gate, its handling of show outcomes and the
 * wrapper that forwards to a network adapter. Outcomes arrive as events, possibly from another
 * thread, and are queued; the game's callbacks run when the main thread steps a frame. Tests
 * therefore send an event, check that nothing has happened yet, step, and check the result. A spy
 * network stands behind the manager, so readiness is set directly and shows are counted.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "foundation/core/EventCenter.h"
#include "services/ads/AdManager.h"
#include "tests/services/ads/SpyAd.h"
#include "tests/services/sdk/SdkWorld.h"
#include "tests/support/CasePrinter.h"

using K_SDK::ADTYPE;
using K_SDK::EventCenter;
using K_SDK::EventCenterName;

namespace {

using testing_support::operator<<;

using testing_support::SpyAd;

class AdManagerTest : public testing_support::SpyAdWorld {};

// One run of the gate: how fast game time passes, which length is set, how long the test steps and
// whether the gate is then open.
struct GateCase {
    const char* name;
    float timeScale;
    float setWait;  // < 0: leave the start-up value
    double seconds;
    bool open;
};
void CaseDetail(const GateCase& c, std::ostream& os) {
    os << "scale " << c.timeScale << ", " << c.seconds << " s, " << (c.open ? "open" : "closed");
}

class AdManagerGate : public AdManagerTest, public testing::WithParamInterface<GateCase> {};

// The countdown follows scaled time, so the scale is set before stepping. It is global state and
// is put back to 1 at the end.
TEST_P(AdManagerGate, OpensAfterItsScaledCountDown) {
    const GateCase& c = GetParam();
    engine::Time::SetTimeScale(c.timeScale);
    if (c.setWait >= 0) ads->SetInterstitialAdWaitTime(c.setWait);
    StepSeconds(c.seconds);
    EXPECT_EQ(ads->isInterstitialWaitTimeOK, c.open);
    engine::Time::SetTimeScale(1);
}

// The start-up length is 180 s, bracketed by 179 and 181. At double speed 91 s count as 182 and
// open it; at scale 0 no time passes, so 400 s do not. A length of 360 is bracketed the same way,
// and a length of 0 opens within 0.05 s.
INSTANTIATE_TEST_SUITE_P(
    Table, AdManagerGate,
    testing::Values(GateCase{"StartUpBefore180", 1, -1, 179, false}, GateCase{"StartUpAfter180", 1, -1, 181, true},
                    GateCase{"PausedNeverOpens", 0, -1, 400, false}, GateCase{"DoubleSpeed", 2, -1, 91, true},
                    GateCase{"Set360Before", 1, 360, 359, false}, GateCase{"Set360After", 1, 360, 361, true},
                    GateCase{"ZeroMeansNoCoolDown", 1, 0, 0.05, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdManagerTest, ConsumingTheGateRestartsItWithTheNewLength) {
    StepSeconds(181);
    ASSERT_TRUE(ads->isInterstitialWaitTimeOK);
    // The new length applies from the next countdown; the gate that is already open is not closed.
    ads->SetInterstitialAdWaitTime(360);
    EXPECT_TRUE(ads->isInterstitialWaitTimeOK) << "changing the length keeps an open gate open";
    spy->interReady = true;
    // This query needs both an open gate and a ready network, unlike the isInterstitialWaitTimeOK
    // flag, which covers the gate alone.
    EXPECT_TRUE(ads->IsInterAd_WaitTimeOk());
    ads->ShowInterstitialAd_WaitTime(nullptr);
    EXPECT_EQ(spy->interShows, 1);
    EXPECT_FALSE(ads->IsInterAd_WaitTimeOk());
    EXPECT_TRUE(log().ContainsAny("====插页剩余等待时间==== "));
    // Counted from the show, 359 s is one short of the new 360 s length; the two further seconds
    // below bring it to 361.
    StepSeconds(359);
    ads->ShowInterstitialAd_WaitTime(nullptr);
    EXPECT_EQ(spy->interShows, 1) << "closed gate shows nothing";
    StepSeconds(2);
    EXPECT_TRUE(ads->isInterstitialWaitTimeOK);
}

// The call consumes the gate before it is known whether anything can be shown, so a missed show
// also restarts the wait.
TEST_F(AdManagerTest, AnOpenGateIsUsedUpEvenWhenNothingIsReady) {
    StepSeconds(181);
    EXPECT_FALSE(ads->IsInterAd_WaitTimeOk()) << "open but no network ready";
    ads->ShowInterstitialAd_WaitTime(nullptr);
    EXPECT_EQ(spy->interShows, 0);
    EXPECT_FALSE(ads->isInterstitialWaitTimeOK);
}

TEST_F(AdManagerTest, InterstitialCloseRunsItsCallbackOnceOnTheMainThread) {
    int closes = 0;
    spy->interReady = true;
    ads->ShowInterstitialAd([&] { ++closes; }, ADTYPE::A_Auto);
    ASSERT_EQ(spy->interShows, 1);
    // Joining the sender first proves that the event was fully sent while no callback had run.
    std::thread([] { EventCenter::SendEvent(EventCenterName::InterstitialClose); }).join();
    EXPECT_EQ(closes, 0) << "never on the sender";
    Step();
    EXPECT_EQ(closes, 1);
    // The stored callback is used up by the first close, so a second close finds nothing to run.
    EventCenter::SendEvent(EventCenterName::InterstitialClose);
    Step();
    EXPECT_EQ(closes, 1) << "a stray close runs no earlier callback";
}

// Outcome events as the live network sends them, each from the SDK's thread.
struct RewardCase {
    const char* name;
    bool ready;
    std::vector<EventCenterName> events;
    std::vector<bool> calls;  // what the game's callback receives, in order
};
void CaseDetail(const RewardCase& c, std::ostream& os) { os << c.calls.size() << " callbacks"; }

class AdManagerReward : public AdManagerTest, public testing::WithParamInterface<RewardCase> {};

// Sends the outcomes from another thread, then steps a single frame to drain them. With nothing
// ready no show happens, yet the refusal also waits for that frame instead of being reported
// inside ShowRewardAd.
TEST_P(AdManagerReward, PaysAtMostOncePerRequest) {
    const RewardCase& c = GetParam();
    spy->rewardReady = c.ready;
    std::vector<bool> calls;
    const auto mainThread = std::this_thread::get_id();
    bool offMain = false;
    ads->ShowRewardAd(
        [&](bool ok) {
            calls.push_back(ok);
            // Stays true once a callback has run off the main thread, so a later correct one
            // cannot hide it.
            offMain = offMain || std::this_thread::get_id() != mainThread;
        },
        ADTYPE::A_Auto);
    EXPECT_EQ(spy->rewardShows, c.ready ? 1 : 0);
    std::thread([&] {
        for (auto e : c.events) EventCenter::SendEvent(e);
    }).join();
    EXPECT_TRUE(calls.empty()) << "outcomes wait for the frame";
    Step();
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(offMain);
}

// A reward pays in either order relative to the close, and a duplicate pays nothing more. A close
// without a reward makes no call at all, while a display failure or a missing advert calls back
// with false.
INSTANTIATE_TEST_SUITE_P(
    Table, AdManagerReward,
    testing::Values(
        RewardCase{"RewardThenClose", true, {EventCenterName::RewardComplete, EventCenterName::RewardClose}, {true}},
        RewardCase{"CloseThenReward", true, {EventCenterName::RewardClose, EventCenterName::RewardComplete}, {true}},
        RewardCase{"DuplicateReward", true, {EventCenterName::RewardComplete, EventCenterName::RewardComplete}, {true}},
        RewardCase{"CloseWithoutReward", true, {EventCenterName::RewardClose}, {}},
        RewardCase{"DisplayFailure", true, {EventCenterName::RewardFail}, {false}},
        RewardCase{"NothingReady", false, {}, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Differs from the DuplicateReward case in that a frame passes between the two rewards, so the
// second arrives after the request has been settled.
TEST_F(AdManagerTest, AStrayRewardAfterAPaidShowPaysNobody) {
    spy->rewardReady = true;
    int paid = 0;
    ads->ShowRewardAd([&](bool ok) { paid += ok; }, ADTYPE::A_Auto);
    EventCenter::SendEvent(EventCenterName::RewardComplete);
    Step();
    EventCenter::SendEvent(EventCenterName::RewardComplete);
    Step();
    EXPECT_EQ(paid, 1);
}

// Four threads send 500 closes each, so exactly 2000 callbacks must run. closes is a plain int
// because only the main thread touches it.
TEST_F(AdManagerTest, HandOffUnderAStressOfOutcomesLosesAndDoublesNothing) {
    constexpr int kThreads = 4, kEach = 500;
    int closes = 0;
    *AdManager::OnAdClose = [&] { ++closes; };  // every close outcome runs it, on the main thread only
    // Start signal that releases the senders together, so their events overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                EventCenter::SendEvent((i + t) % 2 ? EventCenterName::RewardClose : EventCenterName::InterstitialClose);
        });
    go = true;
    // Stops as soon as the count is reached; the extra Step after the joins would expose a
    // callback that ran twice.
    StepUntil([&] { return closes == kThreads * kEach; }, 300);  // drains while the senders run
    for (auto& s : senders) s.join();
    Step();
    EXPECT_EQ(closes, kThreads * kEach);
}

// The callback queues another while it runs. A drain that held the queue's lock during callbacks
// could not accept it, and one working from a snapshot would leave the 2 for the next frame.
TEST_F(AdManagerTest, AnActionQueuedDuringTheDrainRunsInTheSameDrain) {
    std::vector<int> order;
    ads->EnqueueCallback([&] {
        order.push_back(1);
        ads->EnqueueCallback([&] { order.push_back(2); });
    });
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// An inner adapter that records the type each call received.
struct SpyAdapter : SpyAd {
    std::vector<ADTYPE> seen;
    // The comma expression records the requested type first and then answers ready.
    bool IsBannerReady(ADTYPE t) override { return seen.push_back(t), true; }
    bool IsInterAdReady(ADTYPE t) override { return seen.push_back(t), true; }
    bool IsRewardAdReady(ADTYPE t) override { return seen.push_back(t), true; }
    void ShowRewardAd(ADTYPE t) override { seen.push_back(t); }
};

// Without an adapter the wrapper reports unready but still announces its own adType by name. With
// one attached it passes the banner and interstitial queries on as A_Auto whatever was asked,
// while rewarded queries and shows keep the requested type.
TEST_F(AdManagerTest, AWrapperForwardsAndAnnouncesEvenWithoutAnAdapter) {
    std::vector<std::string> heard;
    EventCenter::AddEvent(this, EventCenterName::PlayVideoName,
                          [&](const std::any& a) { heard.push_back("video " + std::any_cast<std::string>(a)); });
    EventCenter::AddEvent(this, EventCenterName::PlayInterstitialName,
                          [&](const std::any& a) { heard.push_back("inter " + std::any_cast<std::string>(a)); });
    AdBase bare;
    bare.adType = ADTYPE::A_GDT;
    EXPECT_FALSE(bare.IsRewardAdReady(ADTYPE::A_Auto));
    bare.ShowRewardAd(ADTYPE::A_Auto);
    bare.ShowInterstitialAd(ADTYPE::A_Auto);
    EXPECT_EQ(heard, (std::vector<std::string>{"video A_GDT", "inter A_GDT"}));

    auto inner = std::make_shared<SpyAdapter>();
    bare.m_IAd = inner;
    EXPECT_TRUE(bare.IsBannerReady(ADTYPE::A_TTAd));
    EXPECT_TRUE(bare.IsInterAdReady(ADTYPE::A_TTAd));
    EXPECT_TRUE(bare.IsRewardAdReady(ADTYPE::A_TTAd));
    bare.ShowRewardAd(ADTYPE::A_Config);
    EXPECT_EQ(inner->seen, (std::vector<ADTYPE>{ADTYPE::A_Auto, ADTYPE::A_Auto, ADTYPE::A_TTAd, ADTYPE::A_Config}));
    // The handlers capture the local vector by reference, so they have to be removed before it
    // goes out of scope.
    EventCenter::RemoveEvent(this);
}

// The fixture's spy already holds A_Auto; a second registration is logged and ignored, not swapped
// in.
TEST_F(AdManagerTest, ARegistryKeepsTheFirstWrapperOfAType) {
    auto second = std::make_shared<SpyAd>();
    ads->AdCtr()->RegisterAd(ADTYPE::A_Auto, second);
    EXPECT_EQ(ads->AdCtr()->Find(ADTYPE::A_Auto), spy.get());
    EXPECT_TRUE(log().ContainsAny("==  已经创建过了:A_Auto"));
}

}  // namespace
