#include "devtools/harness/HarnessPage.h"

#include "devtools/harness/Dev2UITester.h"
#include "devtools/harness/K_SDK_Test.h"

void HarnessPage::Init() {
    using K_SDK::Test;
    AddLabel("SDK/消息", [] { return Test::Shown(); });
    AddDelegateButton("SDK/Start", [] { Test::Start(nullptr); });
    const std::pair<const char*, void (*)()> sdk[] = {
        {"ShowBanner", &Test::Btn_ShowBanner},
        {"HideBanner", &Test::Btn_HideBanner},
        {"ShowInter", &Test::Btn_ShowInter},
        {"ShowCubeAd", &Test::Btn_ShowCubeAd},
        {"HideCubeAd", &Test::Btn_HideCubeAd},
        {"ShowRewardAd", &Test::Btn_ShowRewardAd},
        {"VungleRewardAd", &Test::Btn_VungleRewardAd},
        {"ShowFeedAd", &Test::Btn_ShowFeedAd},
        {"HideFeedAd", &Test::Btn_HideFeedAd},
        {"IsNotificationOpen", &Test::Btn_IsNotificationOpen},
        {"OpenNotificationSetting", &Test::Btn_OpenNotificationSetting},
        {"loginEvent", &Test::Btn_loginEvent},
        {"updateLevelEvent", &Test::Btn_updateLevelEvent},
        {"questEvent", &Test::Btn_questEvent},
        {"checkoutEvent", &Test::Btn_checkoutEvent},
        {"purchaseEvent", &Test::Btn_purchaseEvent},
        {"EventV3", &Test::Btn_EventV3},
    };
    for (auto [name, action] : sdk) AddDelegateButton(std::string("SDK/") + name, action);
    for (int i = 0; i <= 13; ++i)
        AddDelegateButton("SDK/GDTActionTrack/" + std::to_string(i), [i] { Test::Btn_GDTActionTrack(i); });
    AddDelegateButton("面板/Dev2UITester", [] { Kestrel::Develope::Dev2UITester::StartTest(); });
}
