#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "platform/ads/AdSdk.h"
#include "services/ads/ADTYPE.h"


// Keeps the per-show callbacks and turns the mediation SDK's dismissals and rewards into advert
// outcomes on the event centre. Callbacks are set on the main thread and taken on the SDK's.
class MaxAdManager {
public:
    using ADTYPE = K_SDK::ADTYPE;

    // A callback set by one thread and taken once by another.
    template <class F>
    class Slot {
    public:
        void Set(F f) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_f = std::move(f);
        }
        F Take() {
            std::lock_guard<std::mutex> lock(m_lock);
            return std::exchange(m_f, nullptr);
        }
        F Get() const {
            std::lock_guard<std::mutex> lock(m_lock);
            return m_f;
        }
        explicit operator bool() const {
            std::lock_guard<std::mutex> lock(m_lock);
            return static_cast<bool>(m_f);
        }

    private:
        mutable std::mutex m_lock;
        F m_f;
    };

    static MaxAdManager& Instance();
    // The bridge of the same run (made with the manager's state).

    void Create();
    bool IsInterAdOk(ADTYPE adtype);
    bool IsRewardAdOk(ADTYPE adtype);
    void ShowInterstitialAd(ADTYPE adtype);
    void ShowInterstitialAd(std::function<void()> closeCallBack, ADTYPE adtype);
    void ShowRewardAd(std::function<void(bool)> action, ADTYPE adtype);

    void OnInterADDismissedEvent(const std::string& unit);
    void OnRewardADDismissedEvent(const std::string& unit);
    void OnAdReceivedRewardEvent(const std::string& unit, const platform::AdSdk::Reward& reward);
    void OnRewardADDisplayFailedEvent(const std::string& unit, int errorCode);
    void AdClose();

    Slot<std::function<void(bool)>> OnAdRewarded;
    Slot<std::function<void()>> OnAdInterstitialClose;
    // Hooks set by the adapter's start.
    static Slot<std::function<void()>>& OnRewardClose();
    static Slot<std::function<void()>>& OnAdClose();
};
