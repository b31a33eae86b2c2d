#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// Stand-in of the advert mediation SDK: initialise, load, ready, show, with its events
// delivered on the SDK's own callback thread, as the real one does. Every call is safe from
// any thread. Tests choose fill, failures and rewards; in a window a shown advert is a
// full-screen card with a countdown and a close button, headless it closes itself.
class AdSdk {
public:
    enum class AdKind { Interstitial, Rewarded };
    // How a shown advert ends: on its own (headless), or by the close button of its card.
    enum class Viewer { AutoClose, WindowCard };

    struct Reward {
        std::string label;
        int amount = 0;
    };
    struct SdkConfiguration {
        int consentDialogState = 0;  // 1 show the dialog, 2 not needed, other unknown
    };

    // How the next loads and shows of one kind behave.
    struct Script {
        bool fill = true;               // a load succeeds
        int loadErrorCode = 204;        // when it does not
        bool displayFails = false;      // a show fails to display
        int displayErrorCode = -23;
        bool reward = true;             // a rewarded show grants its reward
        bool rewardTwice = false;       // ... and reports it twice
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
    // Stops the callback thread and drops the SDK; the next Get makes a new one.
    static void Shutdown();
    ~AdSdk();

    // SDK calls. Subscriptions may also come from the callback thread, while events are delivered.
    void AddOnSdkInitializedEvent(std::function<void(const SdkConfiguration&)> listener);
    // Appends every listener of the given lists.
    void AddInterstitialListeners(const InterstitialEvents& listeners);
    void AddRewardedListeners(const RewardedEvents& listeners);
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
    // The next loads of a kind take these results in turn (0 fills, any other value is the
    // failure code); then the script decides again.
    void QueueLoadResults(AdKind kind, std::vector<int> results);
    // The initialised event reports this state, after this delay on the callback thread.
    void SetInitialization(int consentDialogState, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    void SetViewer(Viewer viewer);
    // The card's title in the player's language (main thread); English when none is set.
    void SetCardTitle(std::function<std::string(bool rewarded)> title) { m_cardTitle = std::move(title); }
    // How long the card counts down before it offers its close button.
    void SetCardSeconds(int seconds);
    // The viewer closes the advert on screen (when it does not close itself).
    void CloseShownAd();
    bool IsShowing() const;
    std::string ShowingUnit() const;
    // Whole seconds left on the shown card's countdown (0 once its close button is offered).
    int CardSecondsLeft() const;
    // Blocks the calling test thread until every queued event has been delivered.
    void WaitIdle();
    bool initialized() const;
    bool muted() const;
    // The key is kept for the SDK only: it is never recorded among the calls.
    bool hasSdkKey() const;
    bool KeyEquals(const std::string& key) const;
    std::vector<std::string> calls() const;
    int shows(AdKind kind) const;
    int loads(AdKind kind) const;

private:
    AdSdk();
    void Post(std::function<void()> event);
    void Loop();
    void Record(std::string call);
    void Load(AdKind kind, const std::string& unit);
    void Show(AdKind kind, const std::string& unit);
    void FinishShow(AdKind kind, const std::string& unit, const Script& script);
    void DrawCard();
    template <class L, class... Args>
    void Fire(const L& listeners, const Args&... args) {
        L copy;
        {
            std::lock_guard<std::mutex> lock(m_listenerMutex);
            copy = listeners;
        }
        for (auto& l : copy)
            if (l) l(args...);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_events;
    bool m_delivering = false;
    bool m_stop = false;

    // Listener lists have their own lock: a listener may subscribe while others are delivered.
    mutable std::mutex m_listenerMutex;
    std::vector<std::function<void(const SdkConfiguration&)>> m_onInitialized;
    InterstitialEvents m_interstitial;
    RewardedEvents m_rewarded;

    std::string m_key;
    bool m_initialized = false;
    bool m_muted = false;
    int m_consentState = 2;
    std::chrono::milliseconds m_initDelay{0};
    std::map<AdKind, Script> m_scripts;
    std::map<AdKind, std::deque<int>> m_loadResults;
    std::map<std::string, bool> m_ready;  // unit -> loaded and not yet shown
    std::string m_showing;
    AdKind m_showingKind = AdKind::Interstitial;
    Viewer m_viewer = Viewer::AutoClose;
    int m_cardSeconds = 5;
    std::chrono::steady_clock::time_point m_shownAt;
    uint64_t m_cardHandler = 0;
    std::function<std::string(bool rewarded)> m_cardTitle;
    std::map<AdKind, int> m_shows;
    std::map<AdKind, int> m_loads;
    std::vector<std::string> m_calls;
    std::thread m_thread;  // last: starts after every member above exists
};

}  // namespace platform
