#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Stand-in of the advert mediation SDK: initialise, load, ready, show, with its events
// delivered on the SDK's own callback thread, as the real one does. Tests choose fill,
// failures and rewards; a window front end draws the shown advert and closes it.
class AdSdk {
public:
    enum class AdKind { Interstitial, Rewarded };

    struct Reward {
        std::string label;
        int amount = 0;
    };
    struct SdkConfiguration {
        int consentDialogState = 0;  // 0 unknown, 1 applies, 2 does not apply
    };

    // How the next loads and shows of one kind behave.
    struct Script {
        bool fill = true;               // a load succeeds
        int loadErrorCode = 204;        // when it does not
        bool displayFails = false;      // a show fails to display
        int displayErrorCode = -23;
        bool reward = true;             // a rewarded show grants its reward
        bool rewardBeforeHidden = true; // order of the reward and hidden events
        bool autoClose = true;          // the viewer closes the advert at once (headless play)
    };

    template <class... Args>
    using Listeners = std::vector<std::function<void(Args...)>>;

    struct InterstitialEvents {
        Listeners<const std::string&> OnAdLoadedEvent;
        Listeners<const std::string&, int> OnAdLoadFailedEvent;
        Listeners<const std::string&, int> OnAdDisplayFailedEvent;
        Listeners<const std::string&> OnAdHiddenEvent;
    };
    struct RewardedEvents {
        Listeners<const std::string&> OnAdLoadedEvent;
        Listeners<const std::string&, int> OnAdLoadFailedEvent;
        Listeners<const std::string&, int> OnAdDisplayFailedEvent;
        Listeners<const std::string&> OnAdDisplayedEvent;
        Listeners<const std::string&> OnAdClickedEvent;
        Listeners<const std::string&> OnAdHiddenEvent;
        Listeners<const std::string&, const Reward&> OnAdReceivedRewardEvent;
    };

    static AdSdk& Get();
    // A fresh SDK (tests): stops the callback thread, forgets listeners and state.
    static void Reset();
    ~AdSdk();

    // SDK calls. Subscriptions are made on the main thread before the SDK can call them.
    void AddOnSdkInitializedEvent(std::function<void(const SdkConfiguration&)> listener);
    InterstitialEvents& Interstitial() { return m_interstitial; }
    RewardedEvents& Rewarded() { return m_rewarded; }
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    void SetMuted(bool muted);
    void SetHasUserConsent(bool consent);
    void SetIsAgeRestrictedUser(bool restricted);
    void SetDoNotSell(bool doNotSell);
    void SetVerboseLogging(bool verbose);
    void ShowMediationDebugger();
    void LoadInterstitial(const std::string& unit);
    bool IsInterstitialReady(const std::string& unit);
    void ShowInterstitial(const std::string& unit);
    void LoadRewardedAd(const std::string& unit);
    bool IsRewardedAdReady(const std::string& unit);
    void ShowRewardedAd(const std::string& unit);

    // Controls and observation.
    void SetScript(AdKind kind, Script script);
    // The viewer closes the advert on screen (when autoClose is off).
    void CloseShownAd();
    bool IsShowing() const;
    std::string ShowingUnit() const;
    // Blocks the calling test thread until every queued event has been delivered.
    void WaitIdle();
    bool initialized() const;
    bool muted() const;
    const std::string& sdkKey() const { return m_key; }
    std::vector<std::string> calls() const;
    int shows(AdKind kind) const;

private:
    AdSdk();
    void Post(std::function<void()> event);
    void Loop();
    void Record(std::string call);
    void Load(AdKind kind, const std::string& unit);
    void Show(AdKind kind, const std::string& unit);
    void FinishShow(AdKind kind, const std::string& unit, const Script& script);
    template <class L, class... Args>
    static void Fire(const L& listeners, const Args&... args) {
        for (auto& l : listeners)
            if (l) l(args...);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_events;
    bool m_delivering = false;
    bool m_stop = false;
    std::thread m_thread;

    std::vector<std::function<void(const SdkConfiguration&)>> m_onInitialized;
    InterstitialEvents m_interstitial;
    RewardedEvents m_rewarded;
    std::string m_key;
    bool m_initialized = false;
    bool m_muted = false;
    std::map<AdKind, Script> m_scripts;
    std::map<std::string, bool> m_ready;  // unit -> loaded and not yet shown
    std::string m_showing;
    AdKind m_showingKind = AdKind::Interstitial;
    std::map<AdKind, int> m_shows;
    std::vector<std::string> m_calls;
};

}  // namespace platform
