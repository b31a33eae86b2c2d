/*
 * Connects the unit controllers' events to the callbacks of the current show and to two
 * longer-lived hooks. Create subscribes once the bridge reports ready; each show call then stores
 * its callback and asks the controller to show. The event handlers take that callback out of its
 * slot, so it runs at most once, while the hooks are only read and stay for later shows. The
 * manager and the hooks live in per-run state that is torn down together.
 */
#include "services/ads/MaxAdManager.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "foundation/core/EventCenter.h"
#include "services/ads/AppLovinBridge.h"
#include "services/ads/MaxSdkAdapter.h"

namespace {
// The slots hold a mutex, so State can be neither copied nor moved and has to be built in place.
struct State {
    std::unique_ptr<MaxAdManager> manager;
    MaxAdManager::Slot<std::function<void()>> onRewardClose;
    MaxAdManager::Slot<std::function<void()>> onAdClose;
};

State& S() {
    // The SDK's thread calls into the bridge and the manager: it stops before they go.
    static engine::PerRun<State> s{[] { return State{}; }, [](State& st) {
                                       // Create's listeners capture the raw manager pointer, so
                                       // the manager is destroyed only after this call.
                                       platform::AdSdk::Shutdown();
                                       MaxSdkAdapter::Adapter.reset();
                                       st.manager.reset();
                                       st.onRewardClose.Set(nullptr);
                                       st.onAdClose.Set(nullptr);
                                   }};
    return *s;
}
}  // namespace

MaxAdManager& MaxAdManager::Instance() {
    // Made on first use, and again on the first use after a teardown has reset it.
    if (!S().manager) S().manager = std::make_unique<MaxAdManager>();
    return *S().manager;
}

MaxAdManager::Slot<std::function<void()>>& MaxAdManager::OnRewardClose() { return S().onRewardClose; }
MaxAdManager::Slot<std::function<void()>>& MaxAdManager::OnAdClose() { return S().onAdClose; }

void MaxAdManager::Create() {
    AppLovinBridge& bridge = AppLovinBridge::instance();
    // Subscribing waits for this callback because the controllers are null until the SDK is ready.
    // A kind without a unit id stays null and is skipped.
    bridge.Init([this, &bridge] {
        if (auto inter = bridge.interstitialAdsController())
            inter->AddOnADDismissedEvent([this](const std::string& unit) { OnInterADDismissedEvent(unit); });
        if (auto rewarded = bridge.rewardedAdsController()) {
            rewarded->AddOnADDismissedEvent([this](const std::string& unit) { OnRewardADDismissedEvent(unit); });
            rewarded->AddOnAdReceivedRewardEvent(
                [this](const std::string& unit, const platform::AdSdk::Reward& r) { OnAdReceivedRewardEvent(unit, r); });
            rewarded->AddOnAdDisplayFailedEvent(
                [this](const std::string& unit, int code) { OnRewardADDisplayFailedEvent(unit, code); });
        }
    });
}

bool MaxAdManager::IsInterAdOk(ADTYPE) {
    auto inter = AppLovinBridge::instance().interstitialAdsController();
    // A null controller counts as not ready, so asking before the SDK has started gives false.
    return inter && inter->CheckAdIsReady();
}

bool MaxAdManager::IsRewardAdOk(ADTYPE) {
    auto rewarded = AppLovinBridge::instance().rewardedAdsController();
    return rewarded && rewarded->CheckAdIsReady();
}

// Passing null also clears a close callback left by an earlier show.
void MaxAdManager::ShowInterstitialAd(ADTYPE adtype) { ShowInterstitialAd(nullptr, adtype); }

void MaxAdManager::ShowInterstitialAd(std::function<void()> closeCallBack, ADTYPE) {
    // Stored before the show starts, because the dismissal can arrive on the SDK's thread and must
    // find it.
    OnAdInterstitialClose.Set(std::move(closeCallBack));
    if (auto inter = AppLovinBridge::instance().interstitialAdsController()) inter->ShowInterstitial();
}

void MaxAdManager::ShowRewardAd(std::function<void(bool)> action, ADTYPE) {
    OnAdRewarded.Set(std::move(action));
    if (auto rewarded = AppLovinBridge::instance().rewardedAdsController()) rewarded->ShowRewarded();
}

void MaxAdManager::OnInterADDismissedEvent(const std::string&) {
    engine::Debug::Log("==OnInterADDismissedEvent");
    // Take empties the slot and releases its lock before the call, so the callback may itself
    // start another show.
    if (auto close = OnAdInterstitialClose.Take()) close();
    AdClose();
}

// Every rewarded dismissal reports a rewarded close, and never an interstitial one.
void MaxAdManager::OnRewardADDismissedEvent(const std::string&) {
    engine::Debug::Log("==OnRewardADDismissedEvent");
    if (auto hook = OnRewardClose().Get()) hook();
}

void MaxAdManager::OnAdReceivedRewardEvent(const std::string&, const platform::AdSdk::Reward&) {
    engine::Debug::Log("==OnAdReceivedRewardEvent");
    // The first reward empties the slot, so a repeated report for the same show does nothing.
    if (auto rewarded = OnAdRewarded.Take()) rewarded(true);
}

// A show that failed to display ends the request with a failure, so the game can say so.
void MaxAdManager::OnRewardADDisplayFailedEvent(const std::string&, int) {
    engine::Debug::Log("==OnRewardADDisplayFailedEvent");
    // The callback is dropped, not called with false: the one the adapter passes ignores its
    // argument and would announce a completed reward. With no request pending, no event is sent.
    if (OnAdRewarded.Take()) K_SDK::EventCenter::SendEvent(K_SDK::EventCenterName::RewardFail);
}

void MaxAdManager::AdClose() {
    // Works on a copy of the hook, which stays set for the next close.
    auto hook = OnAdClose().Get();
    engine::Debug::Log(std::string("AdClose") + (hook ? " OnAdClose" : ""));
    if (hook) hook();
}
