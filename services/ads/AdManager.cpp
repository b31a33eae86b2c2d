/*
 * Passes the game's advert requests to the controller and brings the outcomes back as callbacks.
 * Init creates the controller and subscribes to the outcome events; each handler queues an action,
 * and Update drains that queue every frame, so the stored callbacks run there. Update also counts
 * down the interstitial cool-down that gates the two _WaitTime methods. While no controller
 * exists, readiness questions answer false and display requests do nothing.
 */
#include "services/ads/AdManager.h"

#include <sstream>

#include "engine/core/Time.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/Log.h"
#include "services/ads/AdRandomCtr.h"
#include "services/sdk/NativeCallBack.h"

using K_SDK::ADTYPE;
using K_SDK::EventCenter;
using K_SDK::EventCenterName;

namespace {
// Stream formatting drops trailing zeros: 180 gives "180", where std::to_string would give
// "180.000000".
std::string FloatText(float f) {
    std::ostringstream out;
    out << f;
    return out.str();
}
}  // namespace

void AdManager::Create() {
    if (AdManager* manager = Instance()) manager->Init();
}

K_SDK::AdCtr* AdManager::AdCtr() {
    if (!m_AdCtr) m_AdCtr = std::make_unique<K_SDK::AdCtr>();
    return m_AdCtr.get();
}

void AdManager::Init() {
    // A second pass would subscribe the listeners again, and each outcome would then be queued
    // twice.
    if (IsInit) return;
    engine::Debug::Log("===AdManager init");
    isInterstitialWaitTimeOK = false;
    NativeCallBack::Create();
    K_SDK::AdRandomCtr::InitRandomConfig(std::nullopt);
    AdCtr()->Init();
    EventCenter::AddEvent(this, EventCenterName::RewardComplete, [this](const std::any&) { OnRewardComplete(); });
    EventCenter::AddEvent(this, EventCenterName::RewardClose, [this](const std::any&) { OnAdRewardClose(); });
    EventCenter::AddEvent(this, EventCenterName::InterstitialClose, [this](const std::any&) { OnInterstitialClose(); });
    EventCenter::AddEvent(this, EventCenterName::RewardFail, [this](const std::any&) { RewardFail(); });
    IsInit = true;
}

// The listeners capture this, so they must be gone before the manager is; they are removed by the
// same owner pointer they were added with.
void AdManager::OnDestroy() { EventCenter::RemoveEvent(this); }

// Sets both the cool-down for later rounds and the countdown now running. A gate that is already
// open stays open.
void AdManager::SetInterstitialAdWaitTime(float t) {
    waitTime = t;
    interstitialAdWaitTime = t;
}

void AdManager::Update() {
    if (!isInterstitialWaitTimeOK) {
        if (interstitialAdWaitTime > 0) interstitialAdWaitTime -= engine::Time::deltaTime();
        // At or below 0: an exact 0 (or a cool-down of 0) must open the gate, not freeze it.
        if (interstitialAdWaitTime <= 0) {
            isInterstitialWaitTimeOK = true;
            // Reloads the countdown for the next round while the gate is open. With the header's
            // defaults the first wait is 180 and the later ones are 5.
            interstitialAdWaitTime = waitTime;
        }
    }
    for (;;) {
        std::function<void()> action;
        {
            // The lock covers only taking one action, not running it. An action can therefore call
            // EnqueueCallback without blocking on the mutex this thread holds, and what it queues
            // runs in this same drain.
            std::lock_guard<std::mutex> lock(callbackLock);
            if (callbackQueue.empty()) break;
            action = std::move(callbackQueue.front());
            callbackQueue.pop_front();
        }
        if (action) action();
    }
    if (m_AdCtr) m_AdCtr->Update();
}

void AdManager::EnqueueCallback(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(callbackLock);
    callbackQueue.push_back(std::move(action));
}

bool AdManager::IsInterAd_WaitTimeOk() {
    if (isInterstitialWaitTimeOK) return m_AdCtr && m_AdCtr->IsInterAdReady(ADTYPE::A_Auto);
    engine::Debug::Log("====插页剩余等待时间==== " + FloatText(interstitialAdWaitTime));
    return false;
}

// A call made while the gate is closed only logs the remaining time; closeCallBack is neither
// stored nor run.
void AdManager::ShowInterstitialAd_WaitTime(std::function<void()> closeCallBack) {
    if (!isInterstitialWaitTimeOK) {
        engine::Debug::Log("====插页剩余等待时间====" + FloatText(interstitialAdWaitTime));
        return;
    }
    // The gate closes before the request is made and whatever comes of it, so the next timed
    // interstitial waits a full waitTime.
    isInterstitialWaitTimeOK = false;
    ShowInterstitialAd(std::move(closeCallBack), ADTYPE::A_Auto);
}

void AdManager::ShowInterstitialAd(std::function<void()> closeCallBack, ADTYPE adtype) {
    if (!IsInit) engine::Debug::Log("KSDK 还未初始化!");
    // Replaces a callback still waiting from an earlier request. The overload without a callback
    // passes nullptr and so clears it.
    OnAdInterstitialClose = std::move(closeCallBack);
    if (m_AdCtr) m_AdCtr->ShowInterstitialAd(adtype);
}

bool AdManager::IsInterAdOk(ADTYPE adtype) { return m_AdCtr && m_AdCtr->IsInterAdReady(adtype); }

// Stores action in OnAdRewarded, replacing one not yet taken. When nothing can be shown, the
// answer false goes through the queue, so action runs in Update's drain and not inside this call.
void AdManager::ShowRewardAd(std::function<void(bool)> action, ADTYPE adtype) {
    OnAdRewarded = std::move(action);
    if (!IsInit) engine::Debug::Log("KSDK 还未初始化!");
    // Nothing to show still answers the game, so it can say the advert is not ready.
    if (!m_AdCtr || !m_AdCtr->TryShowRewardAd(adtype)) EnqueueCallback([this] { RunRewarded(false); });
}

void AdManager::ShowRewardAdConfig(std::function<void(bool)> action) {
    ShowRewardAd(std::move(action), ADTYPE::A_Config);
}

// Goes straight to the controller and leaves OnAdRewarded untouched, so a callback stored by an
// earlier request stays in place.
void AdManager::ShowRewardAd2() {
    if (m_AdCtr) m_AdCtr->ShowRewardAd(ADTYPE::A_Auto);
}

bool AdManager::IsRewardAdOk(ADTYPE adtype) { return m_AdCtr && m_AdCtr->IsRewardAdReady(adtype); }

// The controller is created by Init or by the first call of AdCtr(), so this method and the
// forwarding ones after it test the pointer first.
void AdManager::ShowBannerAd() {
    engine::Debug::Log("====显示 底部横条广告====");
    if (m_AdCtr) m_AdCtr->ShowBannerAd(ADTYPE::A_Auto);
}
void AdManager::HideBannerAd() {
    engine::Debug::Log("====隐藏 底部横条广告====");
    if (m_AdCtr) m_AdCtr->HideBannerAd();
}
bool AdManager::IsBannerReady() { return m_AdCtr && m_AdCtr->IsBannerReady(ADTYPE::A_Auto); }
void AdManager::ShowClueAd() {
    engine::Debug::Log("====显示 中间方形广告====");
    if (m_AdCtr) m_AdCtr->ShowClueAd(ADTYPE::A_Auto);
}
void AdManager::HideClueAd() {
    engine::Debug::Log("====隐藏 中间方形广告====");
    if (m_AdCtr) m_AdCtr->HideClueAd();
}
bool AdManager::IsCubeReady() { return m_AdCtr && m_AdCtr->IsCubeReady(ADTYPE::A_Auto); }
void AdManager::ShowFullScreenVideoAd() {
    if (m_AdCtr) m_AdCtr->ShowFullScreenVideoAd();
}
bool AdManager::IsFullScreenVideoAdReady() { return m_AdCtr && m_AdCtr->IsFullScreenVideoAdReady(); }
void AdManager::ShowExpressFeedAd(ADTYPE adtype) {
    if (m_AdCtr) m_AdCtr->ShowExpressFeedAd(adtype);
}
void AdManager::HideExpressFeedAd() {
    if (m_AdCtr) m_AdCtr->HideExpressFeedAd();
}
bool AdManager::IsExpressFeedReady(ADTYPE adtype) { return m_AdCtr && m_AdCtr->IsExpressFeedReady(adtype); }
void AdManager::RetryInitSdk() {
    if (m_AdCtr) m_AdCtr->RetryInitSdk();
}
void AdManager::ExitGame() {
    if (m_AdCtr) m_AdCtr->OnExitGame();
}

// The callback is moved out before it is called, so it may request another rewarded advert from
// inside itself without the new OnAdRewarded being wiped. A second outcome for the same request
// finds nothing to run.
void AdManager::RunRewarded(bool ok) {
    std::function<void(bool)> callback = std::exchange(OnAdRewarded, nullptr);
    if (callback) callback(ok);
}

void AdManager::OnRewardComplete() {
    engine::Debug::Log("====:激励发放奖励回调!");
    EnqueueCallback([this] {
        // OnAdRewarded is read inside the queued action, just before RunRewarded empties it, so
        // the log tells whether this outcome has a receiver.
        Log::i(std::string("====:激励发放奖励回调! (") + (OnAdRewarded ? "有回调调函数" : "无回调函数") + ", True)");
        RunRewarded(true);
    });
}

void AdManager::OnAdRewardClose() {
    engine::Debug::Log("====:激励广告关闭回调!");
    // A close does not touch OnAdRewarded: the reward answer comes only from the complete and fail
    // handlers. The two close callbacks are static, so no this is captured.
    EnqueueCallback([] {
        if (*OnRewardClose) (*OnRewardClose)();
        AdClose();
    });
}

void AdManager::RewardFail() {
    engine::Debug::Log("====:激励广告错误!");
    // A failure gives the game its answer first and then runs the same two close callbacks as an
    // ordinary close. If the reward was already granted, OnAdRewarded is empty and the false
    // reaches nobody.
    EnqueueCallback([this] {
        RunRewarded(false);
        if (*OnRewardClose) (*OnRewardClose)();
        AdClose();
    });
}

void AdManager::OnInterstitialClose() {
    Log::i("====:插页广告关闭回调!");
    EnqueueCallback([this] {
        // Taken before the call, as in RunRewarded, so the callback can request the next
        // interstitial with a callback of its own.
        std::function<void()> callback = std::exchange(OnAdInterstitialClose, nullptr);
        if (callback) callback();
        AdClose();
    });
}

void AdManager::AdClose() {
    if (*OnAdClose) (*OnAdClose)();
}

// The queue is first in, first out, so queuing the reward before the close makes the reward
// callback run before OnRewardClose.
void AdManager::NativeRewardComplete(const std::string&) {
    OnRewardComplete();
    OnAdRewardClose();
}
void AdManager::NativeRewardClose(const std::string&) { OnAdRewardClose(); }
void AdManager::NativeInterstitialClose(const std::string&) { OnInterstitialClose(); }
void AdManager::AdLog(const std::string& msg) { engine::Debug::Log(msg); }
