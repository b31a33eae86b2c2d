/*
 * Drives the advert facade, the bridge and the unit controllers against a scriptable SDK, and
 * checks both what the game hears and which calls reach the SDK. The fixture writes the ad
 * settings as a resource override, Start() runs the scene-load hook, and Settle() alternates
 * between the SDK's thread and main-thread frames until callbacks have landed. A script meant to
 * shape the first load has to be set before Start(), because start-up already loads the units.
 * Outcomes are read from event counters, from the callback passed to a show, and from the SDK's
 * own record of calls.
 */
#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "foundation/core/EventCenter.h"
#include "platform/ads/AdSdk.h"
#include "services/ads/AdManager.h"
#include "services/ads/AppLovinBridge.h"
#include "services/ads/MaxAdManager.h"
#include "services/ads/MaxAdUnitController.h"
#include "services/ads/ThirdSDK_ID.h"
#include "services/sdk/MaxAdSDKRegister.h"
#include "tests/services/sdk/SdkWorld.h"
#include "tests/support/CasePrinter.h"

using K_SDK::ADTYPE;
using K_SDK::EventCenter;
using K_SDK::EventCenterName;
using platform::AdSdk;
using Kind = platform::AdSdk::AdKind;

namespace {

using testing_support::operator<<;

// Long and distinctive, because the same text is handed over in the settings, compared inside the
// SDK and then searched for in the log.
constexpr const char* kKey = "TestKey_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_0123456789abcd";
constexpr const char* kInter = "1111aaaa2222bbbb";
constexpr const char* kReward = "3333cccc4444dddd";

// The live advert path on the SDK stand-in: settings, start-up hook, and counters of the
// outcomes the facade hears.
class MaxWorld : public testing_support::SdkWorld {
protected:
    // The units are set here and read only once Start() runs, so a test can still replace them
    // with SetUnits() in between.
    void SetUp() override {
        SdkWorld::SetUp();
        AdSdk::Reset();
        SetUnits(kInter, kReward);
        // The fixture itself is the owner of all three subscriptions, which lets TearDown drop
        // them with a single RemoveEvent.
        EventCenter::AddEvent(this, EventCenterName::RewardClose, [this](const std::any&) { ++rewardCloses; });
        EventCenter::AddEvent(this, EventCenterName::InterstitialClose, [this](const std::any&) { ++interCloses; });
        EventCenter::AddEvent(this, EventCenterName::RewardComplete, [this](const std::any&) { ++rewardCompletes; });
    }
    void TearDown() override {
        AdSdk::Shutdown();  // no SDK event may outlive the world
        // The handlers capture this, so they have to be gone before the fixture is destroyed.
        EventCenter::RemoveEvent(this);
        SdkWorld::TearDown();
    }
    // The ids are pasted into the JSON text unescaped, so they must not contain quotes or
    // backslashes.
    static void SetUnits(const std::string& inter, const std::string& reward) {
        engine::Resources::SetOverride("KSDK/ThirdSDK_ID", std::string(R"({"MaxSdkKey":")") + kKey +
                                                               R"(","AppLovinSDKInterstitialAd":")" + inter +
                                                               R"(","AppLovinSDKrewardedAd":")" + reward + R"("})");
    }
    // ads stays null until this has run. Settling at the end means that the start and the first
    // loads are normally finished when a test goes on.
    void Start() {
        MaxAdSDKRegister::OnBeforeSceneLoadRuntimeMethod();
        ads = AdManager::Instance();
        Settle();
    }
    // Until the SDK's thread and the main-thread hand-offs are quiet.
    void Settle() {
        // One frame can hand the SDK new work whose answer needs another frame, as in start, load,
        // show, close and reload. Four rounds cover such a chain, and the last WaitIdle covers
        // whatever the fourth frame queued.
        for (int i = 0; i < 4; ++i) {
            sdk().WaitIdle();
            Step();
        }
        sdk().WaitIdle();
    }
    static AdSdk& sdk() { return AdSdk::Get(); }
    // Compares whole strings, so a call that takes a parameter has to be given with it, as in
    // "SetMuted true".
    int Count(const std::vector<std::string>& calls, const std::string& call) {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }

    AdManager* ads = nullptr;
    std::atomic<int> rewardCloses{0}, interCloses{0}, rewardCompletes{0};
};

TEST_F(MaxWorld, StartsTheSdkOnceWithItsKeyAndLoadsBothUnits) {
    Start();
    auto calls = sdk().calls();
    // Has to be an assertion that stops the test: the range up to begin() + 2 below would be
    // invalid on a shorter list.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
    // Muting follows the start on the main thread; the SDK's own thread may load units meanwhile.
    EXPECT_EQ(Count(calls, std::string("SetMuted true")), 1);
    EXPECT_TRUE(sdk().KeyEquals(kKey));
    EXPECT_EQ(Count(calls, std::string("LoadInterstitial ") + kInter), 1);
    EXPECT_EQ(Count(calls, std::string("LoadRewardedAd ") + kReward), 1);
    EXPECT_TRUE(ads->IsInterAdOk(ADTYPE::A_Auto));
    EXPECT_TRUE(ads->IsRewardAdOk(ADTYPE::A_Auto));
    for (const auto& line : log().lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << "the key is never logged";

    bool second = false;
    // Start() has already initialised this bridge, so neither the callback nor a second
    // InitializeSdk may follow.
    AppLovinBridge::instance().Init([&] { second = true; });
    Settle();
    EXPECT_FALSE(second) << "a second start is refused";
    EXPECT_EQ(Count(sdk().calls(), "InitializeSdk"), 1);
}

TEST_F(MaxWorld, ASecondStartBeforeTheSdkIsReadyIsRefusedToo) {
    // The 30 ms delay keeps the first start pending while the second is requested, so the refusal
    // must already apply to a start under way, not just to a finished one.
    sdk().SetInitialization(2, std::chrono::milliseconds(30));
    bool first = false, second = false;
    AppLovinBridge::instance().Init([&] { first = true; });
    AppLovinBridge::instance().Init([&] { second = true; });
    Settle();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(Count(sdk().calls(), "InitializeSdk"), 1);
}

// Pairs the consent state that the SDK reports with the log text it must produce.
struct ConsentCase {
    const char* name;
    int state;
    const char* line;
};
void CaseDetail(const ConsentCase& c, std::ostream& os) { os << "state " << c.state; }
class MaxConsent : public MaxWorld, public testing::WithParamInterface<ConsentCase> {};

TEST_P(MaxConsent, ReadyLogsTheConsentState) {
    // Comes before Start(), since the state is delivered as part of the initialisation.
    sdk().SetInitialization(GetParam().state);
    Start();
    EXPECT_TRUE(log().ContainsAny(GetParam().line));
}

// The name becomes the suffix of the test's name, so it has to be unique in the table and limited
// to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MaxConsent,
    testing::Values(ConsentCase{"ShowDialog", 1, "AppLovin  OnInitCallBack Show user consent dialog"},
                    ConsentCase{"NoDialog", 2,
                                "AppLovin  OnInitCallBack No need to show consent dialog, proceed with initialization"},
                    ConsentCase{"Unknown", 0, "AppLovin  OnInitCallBack\n Consent dialog state is unknown."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxWorld, AKindWithoutUnitIdIsNeverReadyWhileTheOtherWorks) {
    SetUnits("", kReward);
    Start();
    EXPECT_TRUE(log().ContainsAny("APPLovin is not InterstitialAd ID"));
    // No controller exists for the kind without a unit, so the readiness check below has to cope
    // with a null one.
    EXPECT_EQ(AppLovinBridge::instance().interstitialAdsController(), nullptr);
    EXPECT_FALSE(ads->IsInterAdOk(ADTYPE::A_Auto));
    bool paid = false;
    ads->ShowRewardAd([&](bool ok) { paid = ok; }, ADTYPE::A_Auto);
    Settle();
    EXPECT_TRUE(paid);
}

TEST_F(MaxWorld, EditorStartsNoSdk) {
    // Set before Start(), because the hook decides by platform whether the SDK is started at all.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxEditor);
    Start();
    EXPECT_TRUE(sdk().calls().empty());
    EXPECT_FALSE(ads->IsRewardAdOk(ADTYPE::A_Auto));
}

TEST_F(MaxWorld, InterstitialBehindTheCoolDownClosesOnceOnTheMainThreadAndReloads) {
    Start();
    // With a wait of 360 seconds the gate is still shut after 359 and open after 361.
    ads->SetInterstitialAdWaitTime(360);
    StepSeconds(359);
    EXPECT_FALSE(ads->IsInterAd_WaitTimeOk());
    ads->ShowInterstitialAd_WaitTime(nullptr);
    EXPECT_EQ(sdk().shows(Kind::Interstitial), 0) << "closed gate";
    StepSeconds(2);
    ASSERT_TRUE(ads->IsInterAd_WaitTimeOk());
    int closed = 0;
    ads->ShowInterstitialAd_WaitTime([&] { ++closed; });
    // Read before Settle(), so the cool-down has to restart with the show itself and not with the
    // later close.
    EXPECT_FALSE(ads->isInterstitialWaitTimeOK) << "the shown advert restarts the cool-down";
    EXPECT_EQ(sdk().shows(Kind::Interstitial), 1);
    Settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(interCloses, 1);
    EXPECT_EQ(rewardCloses, 0);
    // One load came from the start and the second from the close.
    EXPECT_EQ(sdk().loads(Kind::Interstitial), 2) << "reloaded after the close";
    EXPECT_TRUE(log().ContainsAny("==MaxAdManager.OnAdClose"));
}

TEST_F(MaxWorld, AnOpenGateWithNothingLoadedIsNotReady) {
    AdSdk::Script empty;
    empty.fill = false;
    // The first load happens inside Start(), so the script without fill has to be in place by
    // then.
    sdk().SetScript(Kind::Interstitial, empty);
    Start();
    // No wait is set in this test, so 181 seconds only has to exceed the facade's default. The
    // flag then tells of the gate alone, while IsInterAd_WaitTimeOk also needs a loaded advert.
    StepSeconds(181);
    EXPECT_TRUE(ads->isInterstitialWaitTimeOK);
    EXPECT_FALSE(ads->IsInterAd_WaitTimeOk());
}

// One rewarded request through the SDK, from the game's callback to the outcomes it hears.
struct RewardScript {
    const char* name;
    // twice repeats the reward event, rewardFirst puts it ahead of the hidden event, and
    // displayFails keeps the advert from appearing.
    bool reward, twice, rewardFirst, displayFails;
    // The exact sequence of values the game's callback receives; an empty list means it is not
    // called.
    std::vector<bool> calls;
};
void CaseDetail(const RewardScript& c, std::ostream& os) { os << c.calls.size() << " callbacks"; }
class MaxReward : public MaxWorld, public testing::WithParamInterface<RewardScript> {};

TEST_P(MaxReward, OneShowAnswersTheGameOnce) {
    const RewardScript& c = GetParam();
    AdSdk::Script s;
    s.reward = c.reward;
    s.rewardTwice = c.twice;
    s.rewardBeforeHidden = c.rewardFirst;
    s.displayFails = c.displayFails;
    sdk().SetScript(Kind::Rewarded, s);
    Start();
    std::vector<bool> calls;
    ads->ShowRewardAd([&](bool ok) { calls.push_back(ok); }, ADTYPE::A_Auto);
    Settle();
    EXPECT_EQ(calls, c.calls);
    // A failed display wins over the scripted reward: the DisplayFails row has reward set, yet it
    // expects no completion and no close.
    EXPECT_EQ(rewardCompletes, c.reward && !c.displayFails ? 1 : 0);
    EXPECT_EQ(rewardCloses, c.displayFails ? 0 : 1);
    EXPECT_EQ(interCloses, 0) << "a rewarded close is no interstitial close";
    // Holds for each row: one load at the start and one afterwards, even if the display failed or
    // no reward was earned.
    EXPECT_EQ(sdk().loads(Kind::Rewarded), 2) << "the next video is loaded";
}

// A repeated reward still gives a single true. Closing without a reward leaves the callback
// silent, whereas a failed display answers false, so the game must not read silence as an error.
INSTANTIATE_TEST_SUITE_P(
    Table, MaxReward,
    testing::Values(RewardScript{"RewardThenHide", true, false, true, false, {true}},
                    RewardScript{"HideThenReward", true, false, false, false, {true}},
                    RewardScript{"RewardTwice", true, true, true, false, {true}},
                    RewardScript{"HideWithoutReward", false, false, true, false, {}},
                    RewardScript{"DisplayFails", true, false, true, true, {false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxWorld, EveryRewardedVideoOfARunReportsItsClose) {
    Start();
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        // Adds 1 for true and 0 for false, so a total of 3 needs three successes. The Settle()
        // after it also completes the reload that the next pass depends on.
        ads->ShowRewardAd([&](bool ok) { paid += ok; }, ADTYPE::A_Auto);
        Settle();
    }
    EXPECT_EQ(paid, 3);
    EXPECT_EQ(rewardCloses, 3);
    EXPECT_EQ(interCloses, 0);
}

TEST_F(MaxWorld, NothingLoadedAnswersTheGameWithFailure) {
    AdSdk::Script empty;
    empty.fill = false;
    sdk().SetScript(Kind::Rewarded, empty);
    Start();
    std::vector<bool> calls;
    ads->ShowRewardAd([&](bool ok) { calls.push_back(ok); }, ADTYPE::A_Auto);
    Settle();
    EXPECT_EQ(calls, (std::vector<bool>{false}));
    // The failure is answered without asking the SDK to show anything.
    EXPECT_EQ(sdk().shows(Kind::Rewarded), 0);
}

TEST_F(MaxWorld, ManyVideosInARowPayEachExactlyOnce) {
    Start();
    int paid = 0;
    for (int i = 0; i < 40; ++i) {
        AdSdk::Script s;
        // Both remainders turn into bools: an odd i repeats the reward, and an i divisible by 3
        // delivers it after the close. The passes 0 to 3 already cover all four combinations; i =
        // 3, for example, gives a late reward twice.
        s.rewardTwice = i % 2;
        s.rewardBeforeHidden = i % 3;
        sdk().SetScript(Kind::Rewarded, s);
        ads->ShowRewardAd([&](bool ok) { paid += ok; }, ADTYPE::A_Auto);
        Settle();
    }
    EXPECT_EQ(paid, 40);
    EXPECT_EQ(rewardCompletes, 40);
}

TEST(MaxBackOff, DoublesFromTwoSecondsUpToSixtyFour) {
    // The delay is 2 to the power of the attempt, held at 64 from the sixth on; attempt 30 shows
    // that a large count stays at the cap. Powers of two are exact as floats, so plain equality
    // works.
    const std::vector<std::pair<int, float>> table{{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {30, 64}};
    for (auto [attempt, seconds] : table) EXPECT_EQ(MaxAdUnitController::RetryDelay(attempt), seconds) << attempt;
}

TEST_F(MaxWorld, FailedLoadsRetryAfterGrowingScaledDelaysAndASuccessResets) {
    // Seven failures use up the first load and six retries, the 0 fills the eighth load, and the
    // last 204 fails the reload that follows the show.
    sdk().QueueLoadResults(Kind::Rewarded, {204, 204, 204, 204, 204, 204, 204, 0, 204});
    Start();
    // Steps frame by frame, letting the SDK's thread answer each one, until the next load; the
    // scaled time from the previous load (or from here) to it must be the back-off delay.
    auto expectReloadAfter = [&](float seconds) {
        const int before = sdk().loads(Kind::Rewarded);
        const double start = engine::Time::timeAsDouble();
        // The limit of 4800 frames is 80 seconds at 60 frames a second, more than the longest
        // delay of 64, so an absent retry fails the test instead of hanging it.
        for (int frame = 0; frame < 60 * 80 && sdk().loads(Kind::Rewarded) == before; ++frame) {
            Step();
            sdk().WaitIdle();
        }
        EXPECT_EQ(sdk().loads(Kind::Rewarded), before + 1) << "after " << seconds;
        // The tolerance of about seven frames absorbs the frames already spent in Settle() and the
        // hand-offs between threads.
        EXPECT_NEAR(engine::Time::timeAsDouble() - start, seconds, 0.12) << "after " << seconds;
    };
    for (float seconds : {2.f, 4.f, 8.f, 16.f, 32.f, 64.f, 64.f}) expectReloadAfter(seconds);
    EXPECT_TRUE(ads->IsRewardAdOk(ADTYPE::A_Auto)) << "the eighth load filled";
    ads->ShowRewardAd(nullptr, ADTYPE::A_Auto);  // its reload after the close fails once more
    Settle();
    // Two seconds again, not 64, because the successful load in between set the count of attempts
    // back.
    expectReloadAfter(2.f);
    EXPECT_TRUE(log().ContainsAny("AppLovin  OnRewardedAdFailed 204"));
}

TEST_F(MaxWorld, APausedGameDelaysTheRetry) {
    sdk().QueueLoadResults(Kind::Interstitial, {204});
    Start();
    // The retry counts scaled time, so ten seconds' worth of frames at scale 0 bring it no closer.
    // After resuming, 2.1 seconds pass the first delay of two.
    engine::Time::SetTimeScale(0);
    StepSeconds(10);
    sdk().WaitIdle();
    EXPECT_EQ(sdk().loads(Kind::Interstitial), 1);
    engine::Time::SetTimeScale(1);
    StepSeconds(2.1);
    Settle();
    EXPECT_EQ(sdk().loads(Kind::Interstitial), 2);
}

TEST_F(MaxWorld, SettersWaitForTheSdkAndConsentKeepsTheControllers) {
    AppLovinBridge& bridge = AppLovinBridge::instance();
    bridge.SetDoNotSell(true);
    EXPECT_TRUE(log().ContainsAny("AppLovin  SetDoNotSell Please Init First"));
    Start();
    auto rewarded = bridge.rewardedAdsController();
    bridge.SetHasUserConsent(true);
    bridge.SetDoNotSell(true);
    Settle();
    EXPECT_EQ(bridge.rewardedAdsController(), rewarded);
    auto calls = sdk().calls();
    EXPECT_EQ(Count(calls, "SetHasUserConsent true"), 1);
    // SetDoNotSell was called twice, but the call refused before the start is not replayed later,
    // so the SDK sees just one.
    EXPECT_EQ(Count(calls, "SetDoNotSell true"), 1);
    EXPECT_EQ(Count(calls, std::string("LoadRewardedAd ") + kReward), 1) << "no second pair of controllers";
    int paid = 0;
    ads->ShowRewardAd([&](bool ok) { paid += ok; }, ADTYPE::A_Auto);
    Settle();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(sdk().loads(Kind::Rewarded), 2) << "one reload, not one per subscription";
}

TEST_F(MaxWorld, CallsBeforeTheControllerIsReadyLogWhatIsMissing) {
    struct Case {
        bool init, id;
        const char* inter;
        const char* reward;
    };
    // Each case leaves out one half of the precondition, first the initialisation and then the
    // unit id, and expects the message for that half.
    for (const Case& c : {Case{false, true, "AppLovin  CheckIsInitAndSetAdId Please Init InterstitialAdsController First",
                               "AppLovin CheckIsInitAndSetAdId Please Init RewardedAdsController First"},
                          Case{true, false, "AppLovin  CheckIsInitAndSetAdId Please Set InterstitialAds AdID First",
                               "AppLovin CheckIsInitAndSetAdId Please Set RewardedAds AdID First"}}) {
        auto inter = InterstitialAdsController::Make();
        auto reward = RewardedAdsController::Make();
        if (c.init) {
            inter->InitializeInterstitialAds();
            reward->InitializeRewardedAds();
        }
        if (c.id) {
            inter->SetAdId(kInter);
            reward->SetAdId(kReward);
        }
        EXPECT_FALSE(inter->CheckAdIsReady());
        EXPECT_FALSE(reward->CheckAdIsReady());
        // 0 is the handle of a refused subscription.
        EXPECT_EQ(inter->AddOnADDismissedEvent([](const std::string&) {}), 0u);
        EXPECT_TRUE(log().ContainsAny(c.inter));
        EXPECT_TRUE(log().ContainsAny(c.reward));
    }
    EXPECT_TRUE(sdk().calls().empty());
}

}  // namespace

namespace {

// The built-in settings of the build carry the game's own mediation key by default.
class BuiltInAdSettings : public testing_support::KestrelWorld {};

// Unlike MaxWorld, this test sets no override of the settings before it reads the value.
TEST_F(BuiltInAdSettings, MediationKeyIsTheGamesOwn) {
    EXPECT_EQ(ThirdSDK_ID::MaxSdkKey(),
              "Qm7vRt2pZk9wHs4nLx8cYd3fGb6jTq1uVe5rNa0hXo7yMi2gKl9s_p4tCz8dFn3bUv6eJr1kHq5mSx0aLw7yTg");
}

}  // namespace
