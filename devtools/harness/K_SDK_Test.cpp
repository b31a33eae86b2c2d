/*
 * Turns each button press into a call on the advert, notification, web or analytics classes, so
 * that they can be tried by hand. Start sets the text element and hooks up the callbacks and event
 * listeners. Outcomes that arrive later, and those of some buttons, pass through Show, which
 * stores the message, logs it and puts it in the element; other buttons only log or report nothing
 * here. The last message is held per run, and g_statics resets the class's public statics.
 */
#include "devtools/harness/K_SDK_Test.h"

#include <fmt/format.h>

#include <any>

#include "engine/core/PerRun.h"
#include "foundation/core/EventCenter.h"
#include "foundation/core/Log.h"
#include "services/ads/AdManager.h"
#include "services/analytics/BDTrackAdapter.h"
#include "services/analytics/GDTActionTrackAdapter.h"
#include "services/sdk/KSDK.h"
#include "services/sdk/LocalNotification.h"
#include "services/sdk/Tools.h"

namespace K_SDK {

namespace {
// The owner of the harness's event listeners.
const int kOwner = 0;

engine::PerRun<std::string> g_shown;
// The bool carries no information: the entry is there for its second function, which puts m_Text
// and level back to their starting values. Code here that uses those statics calls get() on it
// first.
engine::PerRun<bool> g_statics{[] { return true; }, [](bool&) {
                                   Test::m_Text = nullptr;
                                   Test::level = 0;
                               }};

// Can be null, so each caller tests the result before using it.
AdManager* Ads() { return AdManager::Instance(); }
}  // namespace

void Test::Show(const std::string& message) {
    g_statics.get();
    *g_shown = message;
    Log::i(message);
    // Null before Start, or when Start was given no element; the message is then only stored and
    // logged.
    if (engine::Text* text = m_Text.get()) text->text = message;
}

const std::string& Test::Shown() { return *g_shown; }

void Test::Start(engine::Text* text) {
    g_statics.get();
    m_Text = text;
    if (KSDK* sdk = KSDK::Instance()) sdk->Init();
    *LocalNotification::OnNotificationClick = [](int id) {
        Log::i("============OnNotificationClick======================:" + std::to_string(id));
        Show("这是点击通知的ID:" + std::to_string(id));
    };
    *AdManager::OnRewardClose = [] { Show("激励视频关闭了"); };
    // Added beside the advert facade's own listener, which replacing the list would drop.
    EventCenter::AddEvent(&kOwner, EventCenterName::RewardClose, [](const std::any&) { Show("激励视频关闭了"); });
    Log::i("AppVersionCode:" + Tools::GetAppVersionCode());
    Log::i("=========Test.Start()==============");
    EventCenter::AddEvent(&kOwner, EventCenterName::PlayVideoName, [](const std::any& arg) {
        std::string name;
        // The pointer form of any_cast gives null for another type instead of throwing, so an
        // event carrying, say, a const char* logs an empty name.
        if (const auto* s = std::any_cast<std::string>(&arg)) name = *s;
        Log::i(fmt::format("=========================播放 {0} 广告", name));
    });
}

void Test::Btn_ShowBanner() {
    if (AdManager* ads = Ads()) ads->ShowBannerAd();
}

void Test::Btn_HideBanner() {
    if (AdManager* ads = Ads()) ads->HideBannerAd();
    Show("隐藏底部广告");
}

void Test::Btn_ShowInter() {
    AdManager* ads = Ads();
    // A missing manager and an advert that is not ready end in the same log line.
    if (ads && ads->IsInterAdOk(ADTYPE::A_Auto))
        ads->ShowInterstitialAd(ADTYPE::A_Auto);
    else
        Log::i("插页广告未准备好");
}

void Test::Btn_ShowCubeAd() {
    if (AdManager* ads = Ads()) ads->ShowClueAd();
}

void Test::Btn_HideCubeAd() {
    if (AdManager* ads = Ads()) ads->HideClueAd();
}

// Shows the kind whose readiness it tested, and says whether the reward came.
void Test::Btn_ShowRewardAd() {
    AdManager* ads = Ads();
    // The server-configured advert: the scheduler's weighted choice, which nothing else asks for.
    if (!ads || !ads->IsRewardAdOk(ADTYPE::A_Config)) return;
    // The lambda captures nothing, so it holds no reference to this call's locals whenever the
    // advert reports back.
    ads->ShowRewardAd([](bool rewarded) { Show(rewarded ? "服务器配置广告->发放了奖励" : "服务器配置广告->没有发放奖励"); },
                      ADTYPE::A_Config);
}

// Asks for one fixed kind, and does nothing when it is not ready. The outcome goes to the log
// only, so Shown() keeps its earlier message.
void Test::Btn_VungleRewardAd() {
    AdManager* ads = Ads();
    if (!ads || !ads->IsRewardAdOk(ADTYPE::A_VungleAd)) return;
    Log::i("-----ad----");
    ads->ShowRewardAd([](bool rewarded) { Log::i(rewarded ? "发放奖励物品" : "没有发放奖励物品"); }, ADTYPE::A_VungleAd);
}

void Test::Btn_ShowFeedAd() {
    if (AdManager* ads = Ads()) ads->ShowExpressFeedAd(ADTYPE::A_Auto);
}

void Test::Btn_HideFeedAd() {
    if (AdManager* ads = Ads()) ads->HideExpressFeedAd();
}

void Test::ShowWeb(const std::string& url) {
    if (KSDK* sdk = KSDK::Instance()) sdk->ShowWeb(url);
}

// Reads the setting at the press; a later change shows only after another press.
void Test::Btn_IsNotificationOpen() { Show(Tools::IsNotificationOpen() ? "通知打开了" : "通知未打开"); }

void Test::Btn_OpenNotificationSetting() { Tools::OpenNotificationSetting(); }

void Test::Btn_loginEvent() { BDTrackAdapter::loginEventByMethod("teacher_login"); }

void Test::Btn_updateLevelEvent() {
    g_statics.get();
    // Raised before the report: from 0, the first press sends 1 and the second sends 2.
    ++level;
    BDTrackAdapter::updateLevelEventWithLevel(level);
}

void Test::Btn_questEvent() {
    BDTrackAdapter::questEventWithQuestID("questid_1", "questtype_type", "questname_name", 1, "first_quest");
}

void Test::Btn_checkoutEvent() { BDTrackAdapter::checkoutEvent("buy_hp", "hp", "hp_1", 1, 1); }

void Test::Btn_purchaseEvent() { BDTrackAdapter::purchaseEvent("buy_hp", "hp", "hp_1", 1, "watch_ad", 1); }

void Test::Btn_EventV3() { BDTrackAdapter::EventV3("test_eventid", AnalyticsParameters{{"lookvideo1", "testvalue"}}); }

void Test::Btn_GDTActionTrack(int index) {
    using G = GDTActionTrackAdapter;
    // The cases send fixed sample values, so index 6 reports level 1 at every press, whatever
    // Btn_updateLevelEvent has counted. An index outside 0 to 13 sends nothing.
    switch (index) {
        case 0: G::Init(); break;
        case 1: G::registerEventByMethod("APP"); break;
        case 2: G::loginEventByMethod("APPLogin"); break;
        case 3: G::reportBindSocialAccountEventByMethod("QQ"); break;
        case 4: G::reportFinishQuestActionWithQuestID("1_1001", "Level", "Level1", 2, "第二节点"); break;
        case 5: G::reportCreateRoleActionWithRole("CreateRole001"); break;
        case 6: G::reportUpgradeLevelActionWithLevel(1); break;
        case 7: G::reportViewContentActionWithContentType("皮肤", "皮肤1号", "P_1001"); break;
        case 8: G::reportAddingToCartActionWithContentType("皮肤", "皮肤1号", "P_1001", 1); break;
        case 9: G::reportCheckoutActionWithContentType("皮肤", "皮肤1号", "P_1001", 1, true, "金币", "USD"); break;
        case 10: G::reportPurchaseActionWithContentType("皮肤", "皮肤1号", "P_1001", 1, "微信", "USD", 1); break;
        case 11: G::reportAddPaymentChannelActionWithChannel("支付宝"); break;
        case 12: G::reportRateActionWithRate(4.5); break;
        case 13: G::reportShareActionWithChannel("QQ"); break;
        default: break;
    }
}

}  // namespace K_SDK
