/*
 * Turns game moments into analytics events, most with a one-entry JSON object built by SendOne or
 * SendValue and handed through Send to the shared SDK object. VerifyError passes on the caller's
 * own parameters instead, and SetUserLevel only writes a preference. The event methods keep no
 * state and do not depend on each other's order.
 */
#include "services/analytics/GameAnalysis.h"

#include "engine/core/PlayerPrefs.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace {
void Send(const std::string& eventId, const AnalyticsParameters& parameters) {
    platform::AnalyticsSdk::Get().OnEvent(eventId, parameters);
}
void SendOne(const std::string& eventId, const std::string& key) {
    AnalyticsParameters parameters = AnalyticsParameters::object();
    parameters[key] = 1;
    Send(eventId, parameters);
}
void SendValue(const std::string& eventId, const std::string& key, int value) {
    AnalyticsParameters parameters = AnalyticsParameters::object();
    parameters[key] = value;
    Send(eventId, parameters);
}
}  // namespace

void GameAnalysis::VideoGetGold() { SendOne("看视频得金币", "看视频得提示"); }
void GameAnalysis::AppraiseGetGold() { SendOne("评价送金币", "评价送金币"); }
void GameAnalysis::FirstFreeGold() { SendOne("新玩家送金币", "新玩家送金币"); }
// The index becomes part of the key, not the value: index 3 sends the key "下载页3" with the value 1.
void GameAnalysis::ClickMoreGame(int index) { SendOne("点击更多游戏去了下载页", "下载页" + std::to_string(index)); }
void GameAnalysis::OpenMoreGame() { SendOne("打开了更多游戏", "打开了更多游戏"); }
void GameAnalysis::NetWorkError() { SendOne("网络异常", "网络异常"); }
void GameAnalysis::ConnectError() { SendOne("连接服务器失败", "连接服务器失败"); }
void GameAnalysis::ConnectOK() { SendOne("获取服务器时间正常", "获取服务器时间正常"); }
void GameAnalysis::StartCloseCase(int ID) { SendValue("开始结案", "开始结案关卡ID", ID); }
void GameAnalysis::CloseCaseFilad(int FlowID) { SendValue("结案失败", "结案流程FlowID", FlowID); }
void GameAnalysis::StartVerify(int GuessID) { SendValue("开始验证猜想", "猜想ID", GuessID); }

void GameAnalysis::VerifyError(const AnalyticsParameters* dic) {
    if (!dic) return;
    Send("猜想验证错误", *dic);
}

// The chosen text serves as both the event id and the key, so each type is counted as its own
// event.
void GameAnalysis::SignInGet(int type, int /*num*/) {
    const char* eventId = nullptr;
    switch (type) {
        case 0: eventId = "第一天签到获得提示"; break;
        case 1: eventId = "第二天签到获得金币"; break;
        case 2: eventId = "第三天签到获得体力"; break;
        default: return;
    }
    SendOne(eventId, eventId);
}

// With 5 stored, 5 or 3 returns without a write, while 6 is stored and saved. The default of 0
// means a first level must be at least 1 to be kept.
void GameAnalysis::SetUserLevel(int level) {
    if (level <= engine::PlayerPrefs::GetInt("UserLevel", 0)) return;
    engine::PlayerPrefs::SetInt("UserLevel", level);
    engine::PlayerPrefs::Save();
}
