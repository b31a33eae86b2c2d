/*
 * Emulates an advert SDK with its own callback thread. Loads, shows and the initialization queue
 * events through Post, and Loop runs them one at a time in that order, so listeners are called off
 * the main thread. The Script of an advert's kind, and queued results for loads, decide what
 * happens. m_mutex guards the state and m_listenerMutex the listener lists; m_mutex is released
 * before Record, Post or Fire is called, as it is not recursive. An advert goes from loaded to
 * showing to hidden, with one at most on show.
 */
#include "platform/ads/AdSdk.h"

#include <algorithm>
#include <memory>

#include "engine/core/Application.h"
#include "engine/frontend/Gui.h"

namespace platform {

namespace {
// The SDK in use, and the one being shut down (whose callback thread may still ask for it).
struct SlotState {
    std::mutex mutex;
    std::unique_ptr<AdSdk> sdk;
    // Does not own: it points at the SDK that Shutdown is destroying and is null otherwise.
    AdSdk* dying = nullptr;
};
SlotState& Slot() {
    static SlotState slot;
    return slot;
}

template <class L>
void Append(L& to, const L& from) {
    // Empty functions are left out, so the lists hold callable entries. Nothing is replaced: a
    // listener added twice is in the list twice.
    for (auto& l : from)
        if (l) to.push_back(l);
}
}  // namespace

AdSdk& AdSdk::Get() {
    SlotState& slot = Slot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    // A callback racing the shutdown still talks to its own SDK; it never starts a new one.
    if (slot.dying && slot.dying->m_thread.get_id() == std::this_thread::get_id()) return *slot.dying;
    // The first call creates the SDK and its callback thread, and so does the first call after a
    // Shutdown.
    if (!slot.sdk) slot.sdk.reset(new AdSdk());
    return *slot.sdk;
}

// Listeners, scripts, fills, counts and recorded calls belong to the object, so they all start
// afresh.
void AdSdk::Reset() {
    Shutdown();
    Get();
}

// Must not be called from a listener: destroying the SDK joins the callback thread, and a thread
// cannot join itself. Without an SDK it has no effect.
void AdSdk::Shutdown() {
    SlotState& slot = Slot();
    std::unique_ptr<AdSdk> old;
    {
        std::lock_guard<std::mutex> lock(slot.mutex);
        old = std::move(slot.sdk);
        slot.dying = old.get();
    }
    // Joins the callback thread outside the lock: its calls to Get are answered meanwhile.
    old.reset();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.dying = nullptr;
}

AdSdk::AdSdk() : m_thread([this] { Loop(); }) {
    m_scripts[AdKind::Interstitial] = Script{};
    m_scripts[AdKind::Rewarded] = Script{};
}

AdSdk::~AdSdk() {
    {
        // Set under the lock, so that Loop cannot miss the change between testing its condition
        // and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_cardHandler) engine::Gui::RemoveHandler(m_cardHandler);
}

void AdSdk::Loop() {
    for (;;) {
        std::function<void()> event;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || !m_events.empty(); });
            // Tested before the queue is read, so events still waiting at shutdown are dropped.
            if (m_stop) return;
            event = std::move(m_events.front());
            m_events.pop_front();
            // The event has left the queue but is still to run; without this flag WaitIdle would
            // take the empty queue for the end of the work.
            m_delivering = true;
        }
        event();  // listeners run on this thread, without the SDK's lock
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_delivering = false;
        }
        m_idle.notify_all();
    }
}

void AdSdk::Post(std::function<void()> event) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    m_wake.notify_one();
}

// Waits until the queue is empty and the last event has returned. Must not be called from a
// listener, whose own event keeps m_delivering true and so would be waiting for itself.
void AdSdk::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [&] { return m_stop || (m_events.empty() && !m_delivering); });
}

// Takes m_mutex itself, so callers record first and lock afterwards; the other way round would
// deadlock.
void AdSdk::Record(std::string call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<std::string> AdSdk::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A copy, so the caller can read it while other threads go on recording.
    return m_calls;
}

int AdSdk::shows(AdKind kind) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Uses find because operator[] would insert and cannot be used in a const method. A kind that
    // was never shown counts 0.
    auto it = m_shows.find(kind);
    return it == m_shows.end() ? 0 : it->second;
}

int AdSdk::loads(AdKind kind) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_loads.find(kind);
    return it == m_loads.end() ? 0 : it->second;
}

void AdSdk::AddOnSdkInitializedEvent(std::function<void(const SdkConfiguration&)> listener) {
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    if (listener) m_onInitialized.push_back(std::move(listener));
}

void AdSdk::AddInterstitialListeners(const InterstitialEvents& l) {
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    Append(m_interstitial.OnAdLoadedEvent, l.OnAdLoadedEvent);
    Append(m_interstitial.OnAdLoadFailedEvent, l.OnAdLoadFailedEvent);
    Append(m_interstitial.OnAdDisplayFailedEvent, l.OnAdDisplayFailedEvent);
    Append(m_interstitial.OnAdHiddenEvent, l.OnAdHiddenEvent);
}

void AdSdk::AddRewardedListeners(const RewardedEvents& l) {
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    Append(m_rewarded.OnAdLoadedEvent, l.OnAdLoadedEvent);
    Append(m_rewarded.OnAdLoadFailedEvent, l.OnAdLoadFailedEvent);
    Append(m_rewarded.OnAdDisplayFailedEvent, l.OnAdDisplayFailedEvent);
    Append(m_rewarded.OnAdDisplayedEvent, l.OnAdDisplayedEvent);
    Append(m_rewarded.OnAdClickedEvent, l.OnAdClickedEvent);
    Append(m_rewarded.OnAdHiddenEvent, l.OnAdHiddenEvent);
    Append(m_rewarded.OnAdReceivedRewardEvent, l.OnAdReceivedRewardEvent);
}

void AdSdk::SetSdkKey(const std::string& key) {
    Record("SetSdkKey");
    std::lock_guard<std::mutex> lock(m_mutex);
    m_key = key;
}

bool AdSdk::hasSdkKey() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_key.empty();
}

bool AdSdk::KeyEquals(const std::string& key) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_key == key;
}

// Takes effect if set before the InitializeSdk event gets that far: the delay is read when its
// wait starts, the consent state when the wait is over.
void AdSdk::SetInitialization(int consentDialogState, std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_consentState = consentDialogState;
    m_initDelay = delay;
}

void AdSdk::InitializeSdk() {
    Record("InitializeSdk");
    // The wait holds up the callback thread, so a load asked for meanwhile stays in the queue and
    // finds the SDK initialized. A load queued before this event is dropped.
    Post([this] {
        SdkConfiguration config;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The wait ends early when the SDK is dropped.
            m_wake.wait_for(lock, m_initDelay, [&] { return m_stop; });
            if (m_stop) return;
            m_initialized = true;
            config.consentDialogState = m_consentState;
        }
        Fire(m_onInitialized, config);
    });
}

bool AdSdk::initialized() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialized;
}

void AdSdk::SetMuted(bool muted) {
    Record(std::string("SetMuted ") + (muted ? "true" : "false"));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_muted = muted;
}

bool AdSdk::muted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_muted;
}

// This call and those down to ShowMediationDebugger leave an entry for calls() and change nothing
// else.
void AdSdk::SetHasUserConsent(bool consent) { Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false")); }
void AdSdk::SetIsAgeRestrictedUser(bool r) { Record(std::string("SetIsAgeRestrictedUser ") + (r ? "true" : "false")); }
void AdSdk::SetDoNotSell(bool d) { Record(std::string("SetDoNotSell ") + (d ? "true" : "false")); }
void AdSdk::SetVerboseLogging(bool v) { Record(std::string("SetVerboseLogging ") + (v ? "true" : "false")); }
void AdSdk::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

void AdSdk::SetScript(AdKind kind, Script script) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[kind] = script;
}

// Results are used up one per load of the kind, before its script counts again: 0 is a fill, any
// other value a failure with that code. After {0, 5} the first load fills, the second fails with
// code 5 and the third follows the script.
void AdSdk::QueueLoadResults(AdKind kind, std::vector<int> results) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int r : results) m_loadResults[kind].push_back(r);
}

void AdSdk::SetViewer(Viewer viewer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_viewer = viewer;
}

void AdSdk::SetCardSeconds(int seconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A negative time becomes 0, which lets the card be closed at once.
    m_cardSeconds = std::max(0, seconds);
}

// The outcome is settled when the event runs, not when the load is asked for, so a script set in
// between still counts.
void AdSdk::Load(AdKind kind, const std::string& unit) {
    Post([this, kind, unit] {
        bool fill = true;
        int code = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_initialized) return;  // loads before the SDK is ready are dropped
            ++m_loads[kind];
            const Script& script = m_scripts[kind];
            fill = script.fill;
            code = script.loadErrorCode;
            if (auto& queued = m_loadResults[kind]; !queued.empty()) {
                fill = queued.front() == 0;
                code = queued.front();
                queued.pop_front();
            }
            // A failed load leaves m_ready alone, so an earlier fill of the same unit can still be
            // shown.
            if (fill) m_ready[unit] = true;
        }
        if (kind == AdKind::Interstitial) {
            if (fill) Fire(m_interstitial.OnAdLoadedEvent, unit);
            else Fire(m_interstitial.OnAdLoadFailedEvent, unit, code);
        } else {
            if (fill) Fire(m_rewarded.OnAdLoadedEvent, unit);
            else Fire(m_rewarded.OnAdLoadFailedEvent, unit, code);
        }
    });
}

void AdSdk::LoadInterstitial(const std::string& unit) {
    Record("LoadInterstitial " + unit);
    Load(AdKind::Interstitial, unit);
}

void AdSdk::LoadRewardedAd(const std::string& unit) {
    Record("LoadRewardedAd " + unit);
    Load(AdKind::Rewarded, unit);
}

bool AdSdk::IsInterstitialReady(const std::string& unit) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_ready.find(unit);
    return it != m_ready.end() && it->second;
}

// Both kinds share m_ready, which is keyed by the unit alone, so one lookup serves for both.
bool AdSdk::IsRewardedAdReady(const std::string& unit) { return IsInterstitialReady(unit); }

void AdSdk::Show(AdKind kind, const std::string& unit) {
    Script script;
    bool fails = false;
    bool card = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        script = m_scripts[kind];
        // A show needs a filled unit, a script that lets it display and no other advert on show. A
        // refused show does not use up the fill.
        fails = !m_ready[unit] || script.displayFails || !m_showing.empty();
        if (!fails) {
            // A fill is good for one show; the unit has to be loaded again before the next.
            m_ready[unit] = false;
            m_showing = unit;
            m_showingKind = kind;
            m_shownAt = std::chrono::steady_clock::now();
            ++m_shows[kind];
            card = m_viewer == Viewer::WindowCard;
        }
    }
    if (fails) {
        int code = script.displayErrorCode;
        Post([this, kind, unit, code] {
            if (kind == AdKind::Interstitial) Fire(m_interstitial.OnAdDisplayFailedEvent, unit, code);
            else Fire(m_rewarded.OnAdDisplayFailedEvent, unit, code);
        });
        return;
    }
    // Queued before FinishShow can queue its own event, so listeners hear of the display before
    // the reward and the hiding.
    if (kind == AdKind::Rewarded) Post([this, unit] { Fire(m_rewarded.OnAdDisplayedEvent, unit); });
    if (card) {
        // Shows come from the main thread, where the GUI pass runs.
        if (m_cardHandler) engine::Gui::RemoveHandler(m_cardHandler);
        m_cardHandler = engine::Gui::AddHandler([this] { DrawCard(); });
        // The card waits for its X button, so autoClose does not count here.
        return;
    }
    // Without autoClose the advert stays on show until CloseShownAd, and other shows fail until
    // then.
    if (script.autoClose) FinishShow(kind, unit, script);
}

int AdSdk::CardSecondsLeft() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_showing.empty()) return 0;
    auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_shownAt);
    auto left = std::chrono::milliseconds(m_cardSeconds * 1000) - shown;
    // Rounds up, so the count reaches 0 only when the time is over: a 5 second card shown for 1200
    // ms has 3800 ms left, and (3800 + 999) / 1000 gives 4.
    return left.count() <= 0 ? 0 : static_cast<int>((left.count() + 999) / 1000);
}

void AdSdk::DrawCard() {
    // CloseShownAd can end the advert without the X button; the handler is then still registered
    // and draws nothing.
    if (!IsShowing()) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    engine::GuiStyle card = engine::GuiStyle::Box();
    card.background = engine::Color(0.08f, 0.08f, 0.1f, 1.0f);  // opaque: nothing of the game shows through behind its title
    card.fontSize = 28;
    bool rewarded = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        rewarded = m_showingKind == AdKind::Rewarded;
    }
    std::string title = m_cardTitle ? m_cardTitle(rewarded) : std::string(rewarded ? "Rewarded advert" : "Advert");
    engine::Gui::Box({0, 0, w, h}, title, card);
    engine::GuiStyle text = engine::GuiStyle::Label();
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.fontSize = 24;
    // While seconds are left the number is drawn and the pass ends there; the X button appears
    // once the count is 0.
    int left = CardSecondsLeft();
    if (left > 0) {
        engine::Gui::Label({0, h * 0.45f, w, 40}, std::to_string(left), text);
        return;
    }
    // At least 48, so the button stays large enough to touch: a 400 by 800 screen gives 32 and so
    // 48, a 1080 by 1920 screen gives 86.4.
    const float size = std::max(48.0f, std::min(w, h) * 0.08f);
    if (engine::Gui::Button({w - size - 16, 16, size, size}, "X")) {
        engine::Gui::RemoveHandler(m_cardHandler);
        m_cardHandler = 0;
        CloseShownAd();
    }
}

void AdSdk::FinishShow(AdKind kind, const std::string& unit, const Script& script) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before the event is queued, so a listener told of the hiding can show the next
        // advert.
        m_showing.clear();
    }
    Post([this, kind, unit, script] {
        if (kind == AdKind::Interstitial) {
            Fire(m_interstitial.OnAdHiddenEvent, unit);
            return;
        }
        Reward reward{"coin", 1};
        // rewardTwice counts only together with reward. With both set and rewardBeforeHidden off,
        // the listeners get hidden, reward, reward, all within one event, so no other event comes
        // between.
        int rewards = script.reward ? (script.rewardTwice ? 2 : 1) : 0;
        if (script.rewardBeforeHidden)
            for (int i = 0; i < rewards; ++i) Fire(m_rewarded.OnAdReceivedRewardEvent, unit, reward);
        Fire(m_rewarded.OnAdHiddenEvent, unit);
        if (!script.rewardBeforeHidden)
            for (int i = 0; i < rewards; ++i) Fire(m_rewarded.OnAdReceivedRewardEvent, unit, reward);
    });
}

void AdSdk::ShowInterstitial(const std::string& unit) {
    Record("ShowInterstitial " + unit);
    Show(AdKind::Interstitial, unit);
}

void AdSdk::ShowRewardedAd(const std::string& unit) {
    Record("ShowRewardedAd " + unit);
    Show(AdKind::Rewarded, unit);
}

void AdSdk::CloseShownAd() {
    std::string unit;
    AdKind kind;
    Script script;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_showing.empty()) return;
        unit = m_showing;
        kind = m_showingKind;
        // Read afresh, so a SetScript made while the advert is up decides its reward. The lock
        // ends before FinishShow, which takes it again.
        script = m_scripts[kind];
    }
    FinishShow(kind, unit, script);
}

bool AdSdk::IsShowing() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_showing.empty();
}

std::string AdSdk::ShowingUnit() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_showing;
}

}  // namespace platform
