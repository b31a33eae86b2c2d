/*
 * Drives one interstitial unit by turning the SDK's events into reloads. InitializeInterstitialAds
 * must come first, then SetAdId, since loading, readiness and showing all pass through
 * CheckIsInitAndSetAdId. The setup methods return the controller so that they can be chained.
 */
#include "services/ads/InterstitialAdsController.h"

#include "engine/core/Debug.h"
#include "platform/ads/AdSdk.h"

using platform::AdSdk;

InterstitialAdsController& InterstitialAdsController::InitializeInterstitialAds() {
    // A second call must not register the listeners again, or each event would be handled twice.
    if (isInit) return *this;
    isInit = true;
    // The SDK's listeners hold only a weak pointer, so they do not keep the controller alive. The
    // object must already be owned by a shared_ptr, as Make arranges, or this pointer is empty and
    // the events only log.
    std::weak_ptr<MaxAdUnitController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<InterstitialAdsController>(weak.lock()); };
    AdSdk::InterstitialEvents events;
    events.OnAdLoadedEvent.push_back([self](const std::string&) {
        engine::Debug::Log("AppLovin  OnInterstitialLoaded");
        if (auto c = self()) c->OnLoaded();
    });
    events.OnAdLoadFailedEvent.push_back([self](const std::string&, int code) {
        engine::Debug::Log("AppLovin  OnInterstitialFailed " + std::to_string(code));
        if (auto c = self()) c->OnLoadFailed();
    });
    // A failed display reloads at once, without the growing delay of a failed load and without
    // telling the dismissal listeners.
    events.OnAdDisplayFailedEvent.push_back([self](const std::string&, int code) {
        engine::Debug::Log("AppLovin  InterstitialFailedToDisplay " + std::to_string(code));
        if (auto c = self()) c->LoadInterstitial();
    });
    // OnDismissed calls the listeners and then loads the next advert.
    events.OnAdHiddenEvent.push_back([self](const std::string& unit) {
        engine::Debug::Log("AppLovin OnInterstitialDismissed");
        if (auto c = self()) c->OnDismissed(unit);
    });
    AdSdk::Get().AddInterstitialListeners(events);
    return *this;
}

InterstitialAdsController& InterstitialAdsController::SetAdId(const std::string& unit) {
    StoreAdId(unit);
    return *this;
}

InterstitialAdsController& InterstitialAdsController::LoadInterstitial() {
    if (CheckIsInitAndSetAdId()) AdSdk::Get().LoadInterstitial(adUnitId);
    return *this;
}

bool InterstitialAdsController::CheckIsInitAndSetAdId() {
    return CheckInitAndAdId("AppLovin  CheckIsInitAndSetAdId Please Init InterstitialAdsController First",
                            "AppLovin  CheckIsInitAndSetAdId Please Set InterstitialAds AdID First");
}

bool InterstitialAdsController::CheckAdIsReady() {
    // The SDK is asked only once the unit id is known to be set.
    return CheckIsInitAndSetAdId() && AdSdk::Get().IsInterstitialReady(adUnitId);
}

void InterstitialAdsController::ShowInterstitial() {
    if (CheckAdIsReady()) AdSdk::Get().ShowInterstitial(adUnitId);
    else engine::Debug::Log("AppLovin  ShowInterstitial Ad Not Ready");
}
