/*
 * Forwards ad requests to the inner adapter m_IAd; without an adapter, tests answer false and show
 * or hide calls do nothing to an ad. Interstitial, reward and full-screen shows first send an
 * event carrying the wrapper's own network name. The remaining helpers support configuration
 * loading by checking ids, building the resource path and raising alerts.
 */
#include "services/ads/AdBase.h"

#include "foundation/core/EventCenter.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/Tools.h"

using K_SDK::ADTYPE;
using K_SDK::EventCenter;
using K_SDK::EventCenterName;

// The argument is dropped and A_Auto passed on. The && stops at a null adapter, so it is not
// dereferenced.
bool AdBase::IsBannerReady(ADTYPE) { return m_IAd && m_IAd->IsBannerReady(ADTYPE::A_Auto); }
void AdBase::ShowBannerAd(ADTYPE) {
    if (m_IAd) m_IAd->ShowBannerAd(ADTYPE::A_Auto);
}
void AdBase::HideBannerAd() {
    if (m_IAd) m_IAd->HideBannerAd();
}
bool AdBase::IsCubeReady(ADTYPE) { return m_IAd && m_IAd->IsCubeReady(ADTYPE::A_Auto); }
void AdBase::ShowClueAd(ADTYPE) {
    if (m_IAd) m_IAd->ShowClueAd(ADTYPE::A_Auto);
}
void AdBase::HideClueAd() {
    if (m_IAd) m_IAd->HideClueAd();
}
bool AdBase::IsInterAdReady(ADTYPE) { return m_IAd && m_IAd->IsInterAdReady(ADTYPE::A_Auto); }
// Here the caller's adtype reaches the adapter unchanged, unlike in the banner and cube tests.
bool AdBase::IsInterAd_WaitTimeReady(ADTYPE adtype) { return m_IAd && m_IAd->IsInterAd_WaitTimeReady(adtype); }
void AdBase::ShowInterstitialAd_WaitTime(ADTYPE adtype) {
    if (m_IAd) m_IAd->ShowInterstitialAd_WaitTime(adtype);
}
void AdBase::ShowInterstitialAd(ADTYPE adtype) {
    // adType is the member and adtype the argument. A wrapper with adType A_GDT called with A_Auto
    // therefore announces "A_GDT". The event goes out before the adapter is checked, so it reports
    // a request, not a completed show.
    EventCenter::SendEvent(EventCenterName::PlayInterstitialName, K_SDK::ToString(adType));
    if (m_IAd) m_IAd->ShowInterstitialAd(adtype);
}
bool AdBase::IsRewardAdReady(ADTYPE adtype) { return m_IAd && m_IAd->IsRewardAdReady(adtype); }
void AdBase::ShowRewardAd(ADTYPE adtype) {
    EventCenter::SendEvent(EventCenterName::PlayVideoName, K_SDK::ToString(adType));
    if (m_IAd) m_IAd->ShowRewardAd(adtype);
}
void AdBase::ShowRewardAdConfig() {
    if (m_IAd) m_IAd->ShowRewardAdConfig();
}
void AdBase::ShowRewardAd2() {
    if (m_IAd) m_IAd->ShowRewardAd2();
}
bool AdBase::IsFullScreenVideoAdReady() { return m_IAd && m_IAd->IsFullScreenVideoAdReady(); }
void AdBase::ShowFullScreenVideoAd() {
    // Uses the same event name as an interstitial, so listeners cannot tell the two apart from the
    // event.
    EventCenter::SendEvent(EventCenterName::PlayInterstitialName, K_SDK::ToString(adType));
    if (m_IAd) m_IAd->ShowFullScreenVideoAd();
}
bool AdBase::IsExpressFeedReady(ADTYPE adtype) { return m_IAd && m_IAd->IsExpressFeedReady(adtype); }
void AdBase::ShowExpressFeedAd(ADTYPE adtype) {
    if (m_IAd) m_IAd->ShowExpressFeedAd(adtype);
}
void AdBase::HideExpressFeedAd() {
    if (m_IAd) m_IAd->HideExpressFeedAd();
}
void AdBase::OnExitGame() {
    if (m_IAd) m_IAd->OnExitGame();
}

void AdBase::CheckID(ADTYPE type, const std::vector<std::string>& appID) {
    for (const auto& id : appID)
        if (id.empty()) {
            // Returning here limits a call to one alert, however many entries are empty.
            Alert("未配置 " + K_SDK::ToString(type) + " 相关ID");
            return;
        }
}

std::string AdBase::ConfigPathOrMessage(const std::string& typeName, const std::string& assetName,
                                        std::string& path) {
    // The returned text is the error message; an empty result means success, and only then is path
    // written.
    const std::string channel = KSDK::ChannelName();
    if (channel.empty()) return "未发现" + typeName + "配置 对应的渠道名称";
    if (channel == "IOS") return "渠道选择错误,当前为安卓渠道,但是你选择的是IOS渠道配置";
    // With platform P, channel C and asset A this gives "KSDK/P/C/A"; an absent platform name
    // leaves an empty segment, "KSDK//C/A".
    path = "KSDK/" + K_SDK::Tools::GetPlatformName().value_or("") + "/" + channel + "/" + assetName;
    return {};
}

void AdBase::Alert(const std::string& msg) { K_SDK::Tools::ShowNativeAlert("警告", msg, "确定", "", nullptr, nullptr); }
