#include "services/ads/AdAndroid.h"

#include "engine/core/Application.h"
#include "foundation/core/Log.h"
#include "platform/native/AppUtils.h"
#include "platform/native/JavaClasses.h"

namespace {
bool OnAndroid() { return engine::Application::platform() == engine::RuntimePlatform::Android; }
}  // namespace

AdAndroid* AdAndroid::Init(const std::string& jsonConfig, const std::string& androidJavaClass) {
    javaClass = androidJavaClass;
    if (!OnAndroid()) return nullptr;
    try {
        platform::JavaClasses::CallStatic(javaClass, "init", {jsonConfig});
    } catch (const platform::NativeCallError& e) {
        Log::e(javaClass, e.what());
    }
    return this;
}

void AdAndroid::Call(const char* method) const {
    if (OnAndroid()) platform::JavaClasses::CallStatic(javaClass, method);
}

bool AdAndroid::Ask(const char* method) const { return OnAndroid() && platform::JavaClasses::CallStaticBool(javaClass, method); }

void AdAndroid::RetryInitSdk() { Ask("retryInitSdk"); }
bool AdAndroid::IsBannerReady(ADTYPE) { return Ask("isBannerReady"); }
void AdAndroid::ShowBannerAd(ADTYPE) { Call("showBanner"); }
void AdAndroid::HideBannerAd() { Call("hideBanner"); }
bool AdAndroid::IsCubeReady(ADTYPE) { return Ask("isCubeReady"); }
void AdAndroid::ShowClueAd(ADTYPE) { Call("showCube"); }
void AdAndroid::HideClueAd() { Call("hideCube"); }
bool AdAndroid::IsInterAdReady(ADTYPE) { return Ask("isInterstitialReady"); }
void AdAndroid::ShowInterstitialAd(ADTYPE) { Call("showInterteristal"); }
bool AdAndroid::IsRewardAdReady(ADTYPE) { return Ask("isRewardVideoReady"); }
void AdAndroid::ShowRewardAd(ADTYPE) { Call("showRewardVideo"); }
void AdAndroid::ShowRewardAdConfig() { Call("showRewardVideo"); }
void AdAndroid::ShowRewardAd2() { Call("showRewardVideo"); }
bool AdAndroid::IsFullScreenVideoAdReady() { return Ask("isFullScreenVideoReady"); }
void AdAndroid::ShowFullScreenVideoAd() { Call("showFullScreenVideo"); }
void AdAndroid::ShowExpressFeedAd(ADTYPE) { Call("showExpressFeedAd"); }
void AdAndroid::HideExpressFeedAd() { Call("hideExpressFeedAd"); }
bool AdAndroid::IsExpressFeedReady(ADTYPE) { return Ask("isExpressFeedReady"); }
void AdAndroid::OnExitGame() { Call("OnExit"); }
