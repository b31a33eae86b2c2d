#include "platform/ads/AdSdk.h"

#include <memory>

namespace platform {

namespace {
std::unique_ptr<AdSdk>& Slot() {
    static std::unique_ptr<AdSdk> slot;
    return slot;
}
}  // namespace

AdSdk& AdSdk::Get() {
    if (!Slot()) Slot().reset(new AdSdk());
    return *Slot();
}

void AdSdk::Reset() { Slot().reset(new AdSdk()); }

AdSdk::AdSdk() : m_thread([this] { Loop(); }) {
    m_scripts[AdKind::Interstitial] = Script{};
    m_scripts[AdKind::Rewarded] = Script{};
}

AdSdk::~AdSdk() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void AdSdk::Loop() {
    for (;;) {
        std::function<void()> event;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || !m_events.empty(); });
            if (m_stop) return;
            event = std::move(m_events.front());
            m_events.pop_front();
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

void AdSdk::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [&] { return m_events.empty() && !m_delivering; });
}

void AdSdk::Record(std::string call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<std::string> AdSdk::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

int AdSdk::shows(AdKind kind) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_shows.find(kind);
    return it == m_shows.end() ? 0 : it->second;
}

void AdSdk::AddOnSdkInitializedEvent(std::function<void(const SdkConfiguration&)> listener) {
    m_onInitialized.push_back(std::move(listener));
}

void AdSdk::SetSdkKey(const std::string& key) {
    Record("SetSdkKey");
    m_key = key;
}

void AdSdk::InitializeSdk() {
    Record("InitializeSdk");
    Post([this] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_initialized = true;
        }
        SdkConfiguration config;
        for (auto& l : m_onInitialized)
            if (l) l(config);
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

void AdSdk::SetHasUserConsent(bool consent) { Record(std::string("SetHasUserConsent ") + (consent ? "true" : "false")); }
void AdSdk::SetIsAgeRestrictedUser(bool r) { Record(std::string("SetIsAgeRestrictedUser ") + (r ? "true" : "false")); }
void AdSdk::SetDoNotSell(bool d) { Record(std::string("SetDoNotSell ") + (d ? "true" : "false")); }
void AdSdk::SetVerboseLogging(bool v) { Record(std::string("SetVerboseLogging ") + (v ? "true" : "false")); }
void AdSdk::ShowMediationDebugger() { Record("ShowMediationDebugger"); }

void AdSdk::SetScript(AdKind kind, Script script) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scripts[kind] = script;
}

void AdSdk::Load(AdKind kind, const std::string& unit) {
    Post([this, kind, unit] {
        Script script;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_initialized) return;  // loads before the SDK is ready are dropped
            script = m_scripts[kind];
            if (script.fill) m_ready[unit] = true;
        }
        if (kind == AdKind::Interstitial) {
            if (script.fill) Fire(m_interstitial.OnAdLoadedEvent, unit);
            else Fire(m_interstitial.OnAdLoadFailedEvent, unit, script.loadErrorCode);
        } else {
            if (script.fill) Fire(m_rewarded.OnAdLoadedEvent, unit);
            else Fire(m_rewarded.OnAdLoadFailedEvent, unit, script.loadErrorCode);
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

bool AdSdk::IsRewardedAdReady(const std::string& unit) { return IsInterstitialReady(unit); }

void AdSdk::Show(AdKind kind, const std::string& unit) {
    Script script;
    bool fails = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        script = m_scripts[kind];
        fails = !m_ready[unit] || script.displayFails || !m_showing.empty();
        if (!fails) {
            m_ready[unit] = false;
            m_showing = unit;
            m_showingKind = kind;
            ++m_shows[kind];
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
    if (kind == AdKind::Rewarded) Post([this, unit] { Fire(m_rewarded.OnAdDisplayedEvent, unit); });
    if (script.autoClose) FinishShow(kind, unit, script);
}

void AdSdk::FinishShow(AdKind kind, const std::string& unit, const Script& script) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_showing.clear();
    }
    Post([this, kind, unit, script] {
        if (kind == AdKind::Interstitial) {
            Fire(m_interstitial.OnAdHiddenEvent, unit);
            return;
        }
        Reward reward{"coin", 1};
        if (script.reward && script.rewardBeforeHidden) Fire(m_rewarded.OnAdReceivedRewardEvent, unit, reward);
        Fire(m_rewarded.OnAdHiddenEvent, unit);
        if (script.reward && !script.rewardBeforeHidden) Fire(m_rewarded.OnAdReceivedRewardEvent, unit, reward);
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
