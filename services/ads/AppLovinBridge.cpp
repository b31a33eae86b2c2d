/*
 * Starts the advert SDK once per run and hands out its two controllers. Init registers a listener
 * and starts the SDK; the SDK's event leads through OnInitCallBack to InitCallBack, which builds
 * the controllers, sets isInit and runs the caller's callback. The getters and settings depend on
 * m_isInit(), so before that point they give null or only log.
 */
#include "services/ads/AppLovinBridge.h"

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "services/ads/ThirdSDK_ID.h"

using platform::AdSdk;

namespace {
// The bridge of the run. The SDK's thread calls into it, so the SDK stops before it goes.
engine::PerRun<std::unique_ptr<AppLovinBridge>> g_bridge{[] { return std::unique_ptr<AppLovinBridge>(); },
                                                         [](std::unique_ptr<AppLovinBridge>& bridge) {
                                                             platform::AdSdk::Shutdown();
                                                             bridge.reset();
                                                         }};
}  // namespace

// Created on first use in a run. The reference holds until the teardown above resets g_bridge, so
// it must not be kept beyond the run.
AppLovinBridge& AppLovinBridge::instance() {
    if (!*g_bridge) *g_bridge = std::make_unique<AppLovinBridge>();
    return **g_bridge;
}

void AppLovinBridge::Init(std::function<void()> callBack) {
    // m_isInitStart covers the time between the request and the SDK's event, when m_isInit() is
    // still false. A repeated call returns here and its callBack is not kept.
    if (m_isInit() || m_isInitStart) return;
    onInitCallBack = std::move(callBack);
    m_isInitStart = true;
    AdSdk& sdk = AdSdk::Get();
    // Registered before InitializeSdk, together with the stored callback, so that the event finds
    // both in place however soon it comes.
    sdk.AddOnSdkInitializedEvent([this](const AdSdk::SdkConfiguration& config) { OnInitCallBack(config); });
    sdk.SetSdkKey(ThirdSDK_ID::MaxSdkKey());
    sdk.InitializeSdk();
    sdk.SetMuted(true);
}

// The consent state only selects the log line; initialization goes on in all three cases.
void AppLovinBridge::OnInitCallBack(const AdSdk::SdkConfiguration& config) {
    if (config.consentDialogState == 1)
        engine::Debug::Log("AppLovin  OnInitCallBack Show user consent dialog");
    else if (config.consentDialogState == 2)
        engine::Debug::Log("AppLovin  OnInitCallBack No need to show consent dialog, proceed with initialization");
    else
        engine::Debug::Log(
            "AppLovin  OnInitCallBack\n Consent dialog state is unknown. Proceed with initialization, but check if "
            "the consent\n dialog should be shown on the next application initialization");
    InitCallBack();
}

void AppLovinBridge::InitCallBack() {
    const std::string interstitial = ThirdSDK_ID::AppLovinSDKInterstitialAd();
    // Without an ID no controller is made, so its getter returns null even after initialization.
    // The rewarded part below follows the same rule.
    if (interstitial.empty()) {
        engine::Debug::Log("APPLovin is not InterstitialAd ID");
    } else {
        engine::Debug::Log("APPLovin init InterstitialAd: " + interstitial);
        auto controller = InterstitialAdsController::Make();
        controller->InitializeInterstitialAds().SetAdId(interstitial).LoadInterstitial();
        _interstitialAdsController = std::move(controller);
    }
    const std::string rewarded = ThirdSDK_ID::AppLovinSDKrewardedAd();
    if (rewarded.empty()) {
        engine::Debug::Log("APPLovin is not RewardedAd ID");
    } else {
        engine::Debug::Log("APPLovin init RewardedAd: " + rewarded);
        auto controller = RewardedAdsController::Make();
        controller->InitializeRewardedAds().SetAdId(rewarded).LoadRewarded();
        _rewardedAdsController = std::move(controller);
    }
    // Set after both controllers are assigned: the release order lets a thread that reads true
    // with acquire order see them complete.
    isInit.store(true, std::memory_order_release);
    // Runs after isInit is set, so the callback can already fetch the controllers. Taking it out
    // first means a repeated event does not run it again.
    std::function<void()> callBack = std::exchange(onInitCallBack, nullptr);
    if (callBack) callBack();
}

// Callers must expect null, both before initialization and when no ID was configured. The shared
// pointer keeps the controller alive while a caller holds it.
std::shared_ptr<InterstitialAdsController> AppLovinBridge::interstitialAdsController() const {
    return m_isInit() ? _interstitialAdsController : nullptr;
}

std::shared_ptr<RewardedAdsController> AppLovinBridge::rewardedAdsController() const {
    return m_isInit() ? _rewardedAdsController : nullptr;
}

// Answers true when the operation has to be skipped, which is why the callers negate it. A skipped
// setting is only logged, not remembered, so it has to be made again after initialization.
bool AppLovinBridge::PleaseInitFirst(const char* op) const {
    if (m_isInit()) return false;
    engine::Debug::Log(std::string("AppLovin  ") + op + " Please Init First");
    return true;
}

// The consent is passed on only: making new controllers here would double every SDK handler.
void AppLovinBridge::SetHasUserConsent(bool v) {
    if (!PleaseInitFirst("SetHasUserConsent")) AdSdk::Get().SetHasUserConsent(v);
}
void AppLovinBridge::SetIsAgeRestrictedUser(bool v) {
    if (!PleaseInitFirst("SetIsAgeRestrictedUser")) AdSdk::Get().SetIsAgeRestrictedUser(v);
}
void AppLovinBridge::SetDoNotSell(bool v) {
    if (!PleaseInitFirst("SetDoNotSell")) AdSdk::Get().SetDoNotSell(v);
}
// Init mutes the SDK as its last step, so sound needs a call with false once initialization is
// done.
void AppLovinBridge::SetAdMuted(bool v) {
    if (!PleaseInitFirst("SetAdMuted")) AdSdk::Get().SetMuted(v);
}
void AppLovinBridge::SetVerboseLogging(bool v) {
    if (!PleaseInitFirst("SetVerboseLogging")) AdSdk::Get().SetVerboseLogging(v);
}
void AppLovinBridge::ShowMediationDebugger() {
    if (!PleaseInitFirst("ShowMediationDebugger")) AdSdk::Get().ShowMediationDebugger();
}
