#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "services/ads/InterstitialAdsController.h"
#include "services/ads/RewardedAdsController.h"

// Starts the mediation SDK once and, when it reports ready (on its own thread), makes the unit
// controllers. The controllers are stored before the ready flag is published.
class AppLovinBridge {
public:
    static AppLovinBridge& instance();

    void Init(std::function<void()> onInitCallBack);
    void OnInitCallBack(const platform::AdSdk::SdkConfiguration& config);
    void InitCallBack();

    bool m_isInit() const { return isInit.load(std::memory_order_acquire); }
    bool isInitStart() const { return m_isInitStart; }
    // Null until the SDK is ready, and for a kind without a unit id.
    std::shared_ptr<InterstitialAdsController> interstitialAdsController() const;
    std::shared_ptr<RewardedAdsController> rewardedAdsController() const;

    // Ready only; before that they log and do nothing.
    void SetHasUserConsent(bool hasUserConsent);
    void SetIsAgeRestrictedUser(bool isAgeRestrictedUser);
    void SetDoNotSell(bool doNotSell);
    void SetAdMuted(bool muted);
    void SetVerboseLogging(bool verbose);
    void ShowMediationDebugger();
    void SetAdvertiserTrackingEnabled(bool) {}
    void SetDataProcessingOptions(const std::vector<std::string>&) {}

private:
    bool PleaseInitFirst(const char* op) const;

    std::shared_ptr<InterstitialAdsController> _interstitialAdsController;
    std::shared_ptr<RewardedAdsController> _rewardedAdsController;
    std::atomic<bool> isInit{false};
    bool m_isInitStart = false;
    std::function<void()> onInitCallBack;
};
