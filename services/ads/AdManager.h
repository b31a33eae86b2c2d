#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/PerRun.h"

#include "foundation/core/MonoSingleton.h"
#include "services/ads/AdCtr.h"

// The one advert facade. Outcomes may arrive on the advert SDK's thread: the listeners only queue
// work, and the game's callbacks run on the main thread in the per-frame drain.
class AdManager : public Kestrel::Core::MonoSingleton<AdManager> {
public:
    using ADTYPE = K_SDK::ADTYPE;
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"K_SDK/AdManager"};

    static void Create();
    void Init();
    K_SDK::AdCtr* AdCtr();

    bool IsInit = false;
    float waitTime = 5;
    float interstitialAdWaitTime = 180;
    bool isInterstitialWaitTimeOK = false;
    // Each request's callback runs at most once: it is taken when its outcome runs.
    std::function<void(bool)> OnAdRewarded;
    std::function<void()> OnAdInterstitialClose;
    static inline engine::PerRun<std::function<void()>> OnRewardClose;
    static inline engine::PerRun<std::function<void()>> OnAdClose;

    void SetInterstitialAdWaitTime(float t);
    void ResetInterstitialAdWaitTime() { interstitialAdWaitTime = waitTime; }
    bool IsInterAd_WaitTimeOk();
    void ShowInterstitialAd_WaitTime(std::function<void()> closeCallBack);
    void ShowInterstitialAd(std::function<void()> closeCallBack, ADTYPE adtype);
    void ShowInterstitialAd(ADTYPE adtype) { ShowInterstitialAd(nullptr, adtype); }
    bool IsInterAdOk(ADTYPE adtype);
    void ShowRewardAd(std::function<void(bool)> action, ADTYPE adtype);
    void ShowRewardAdConfig(std::function<void(bool)> action);
    void ShowRewardAd2();
    bool IsRewardAdOk(ADTYPE adtype);
    void ShowBannerAd();
    void HideBannerAd();
    bool IsBannerReady();
    void ShowClueAd();
    void HideClueAd();
    bool IsCubeReady();
    void ShowFullScreenVideoAd();
    bool IsFullScreenVideoAdReady();
    void ShowExpressFeedAd(ADTYPE adtype);
    void HideExpressFeedAd();
    bool IsExpressFeedReady(ADTYPE adtype);
    void RetryInitSdk();
    void ExitGame();
    bool CanShowPause() const { return true; }

    // Native messages addressed to "K_SDK/AdManager".
    void NativeRewardComplete(const std::string&);
    void NativeRewardClose(const std::string&);
    void NativeInterstitialClose(const std::string&);
    void AdLog(const std::string& msg);

    // Any thread.
    void EnqueueCallback(std::function<void()> action);

    void Update() override;
    void OnDestroy() override;

private:
    void OnRewardComplete();
    void OnAdRewardClose();
    void RewardFail();
    void OnInterstitialClose();
    void RunRewarded(bool ok);
    static void AdClose();

    std::unique_ptr<K_SDK::AdCtr> m_AdCtr;
    std::mutex callbackLock;
    std::deque<std::function<void()>> callbackQueue;
};
