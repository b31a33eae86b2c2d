#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace K_SDK {

// Drives the SDK layer's adverts, notifications, web view and attribution calls by hand; each
// outcome goes to the text element (and the log).
class Test {
public:
    static inline engine::Ref<engine::Text> m_Text;
    static inline int level = 0;

    static void Start(engine::Text* text);

    static void Btn_ShowBanner();
    static void Btn_HideBanner();
    static void Btn_ShowInter();
    static void Btn_ShowCubeAd();
    static void Btn_HideCubeAd();
    static void Btn_ShowRewardAd();
    static void Btn_VungleRewardAd();
    static void Btn_ShowFeedAd();
    static void Btn_HideFeedAd();
    static void ShowWeb(const std::string& url);
    static void Btn_IsNotificationOpen();
    static void Btn_OpenNotificationSetting();
    static void Btn_InitBDTrack() {}
    static void OnApplicationPause(bool) {}
    static void Btn_loginEvent();
    static void Btn_updateLevelEvent();
    static void Btn_questEvent();
    static void Btn_checkoutEvent();
    static void Btn_purchaseEvent();
    static void Btn_EventV3();
    static void Btn_GDTActionTrack(int index);

    // What the text element shows now (also without one).
    static const std::string& Shown();

private:
    static void Show(const std::string& message);
};

}  // namespace K_SDK
