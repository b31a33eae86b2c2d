/*
 * Runs one rewarded unit from SDK subscription through load and show to the game's listeners.
 * InitializeRewardedAds and SetAdId must come before loading or showing, since both pass through
 * CheckIsInitAndSetAdId. SDK events then drive the rest: rewards and display failures go to the
 * listener lists, while load results and dismissal go to the base class.
 */
#include "services/ads/RewardedAdsController.h"

#include "engine/core/Debug.h"

using platform::AdSdk;

RewardedAdsController& RewardedAdsController::InitializeRewardedAds() {
    // A second call returns early; subscribing twice would deliver each reward to the game twice.
    if (isInit) return *this;
    isInit = true;
    // The handlers hold a weak pointer, so they don't keep the controller alive. It must already
    // be owned by a shared_ptr, as Make arranges; otherwise the lock yields null and the handlers
    // only log.
    std::weak_ptr<MaxAdUnitController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<RewardedAdsController>(weak.lock()); };
    AdSdk::RewardedEvents events;
    events.OnAdLoadedEvent.push_back([self](const std::string&) {
        engine::Debug::Log("AppLovin  OnRewardedAdLoaded");
        if (auto c = self()) c->OnLoaded();
    });
    events.OnAdLoadFailedEvent.push_back([self](const std::string&, int code) {
        engine::Debug::Log("AppLovin  OnRewardedAdFailed " + std::to_string(code));
        if (auto c = self()) c->OnLoadFailed();
    });
    events.OnAdDisplayFailedEvent.push_back([self](const std::string& unit, int code) {
        engine::Debug::Log("AppLovin  OnRewardedAdFailedToDisplay " + std::to_string(code));
        if (auto c = self()) {
            // Listeners hear of the failure before the reload starts. The local shared_ptr keeps
            // the controller alive even if a listener drops its last other owner.
            c->Call(c->OnAdDisplayFailedEventL, unit, code);
            c->LoadRewarded();
        }
    });
    events.OnAdDisplayedEvent.push_back([](const std::string&) { engine::Debug::Log("AppLovin OnRewardedAdDisplayed"); });
    events.OnAdClickedEvent.push_back([](const std::string&) { engine::Debug::Log("AppLovin OnRewardedAdClicked"); });
    events.OnAdHiddenEvent.push_back([self](const std::string& unit) {
        engine::Debug::Log("AppLovin OnRewardedAdDismissed");
        if (auto c = self()) c->OnDismissed(unit);
    });
    // The reward is passed on as it arrives; this handler starts no reload.
    events.OnAdReceivedRewardEvent.push_back([self](const std::string& unit, const Reward& reward) {
        engine::Debug::Log("AppLovin OnRewardedAdReceivedReward");
        if (auto c = self()) c->Call(c->OnAdReceivedRewardEventL, unit, reward);
    });
    AdSdk::Get().AddRewardedListeners(events);
    return *this;
}

RewardedAdsController& RewardedAdsController::SetAdId(const std::string& unit) {
    StoreAdId(unit);
    return *this;
}

RewardedAdsController& RewardedAdsController::LoadRewarded() {
    // The caller gets the same reference back whether or not the guard let the load through.
    if (CheckIsInitAndSetAdId()) AdSdk::Get().LoadRewardedAd(adUnitId);
    return *this;
}

bool RewardedAdsController::CheckIsInitAndSetAdId() {
    return CheckInitAndAdId("AppLovin CheckIsInitAndSetAdId Please Init RewardedAdsController First",
                            "AppLovin CheckIsInitAndSetAdId Please Set RewardedAds AdID First");
}

bool RewardedAdsController::CheckAdIsReady() {
    // The guard runs first, so the SDK is not asked about a unit that was never set.
    return CheckIsInitAndSetAdId() && AdSdk::Get().IsRewardedAdReady(adUnitId);
}

void RewardedAdsController::ShowRewarded() {
    // Readiness is checked again here. When it fails there is only a log line and no
    // display-failed callback, so a caller waiting for an outcome must call CheckAdIsReady first.
    if (CheckAdIsReady()) AdSdk::Get().ShowRewardedAd(adUnitId);
    else engine::Debug::Log("AppLovin  ShowRewarded Ad Not Ready");
}

// Keep the token: std::function objects can't be compared, so removal works by token.
RewardedAdsController::Token RewardedAdsController::AddOnAdReceivedRewardEvent(RewardAction action) {
    return Add(OnAdReceivedRewardEventL, std::move(action));
}

void RewardedAdsController::RemoveOnAdReceivedRewardEvent(Token token) { Remove(OnAdReceivedRewardEventL, token); }

RewardedAdsController::Token RewardedAdsController::AddOnAdDisplayFailedEvent(FailAction action) {
    return Add(OnAdDisplayFailedEventL, std::move(action));
}
