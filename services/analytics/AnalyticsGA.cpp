/*
 * Sends game events to TalkingData and, for the general event forms, to each registered service in
 * registration order. The mission and chapter helpers build an event name and go through OnEvent,
 * so services hear them too. Level, advert and page reports go to the platform SDK alone.
 */
#include "services/analytics/AnalyticsGA.h"

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/PlayerPrefs.h"
#include "platform/analytics/AnalyticsSdk.h"

std::vector<std::shared_ptr<IAnalytics>>& AnalyticsGA::regList() {
    // A function-local static is built on first use, so registration doesn't depend on the
    // initialization order of other statics.
    static engine::PerRun<std::vector<std::shared_ptr<IAnalytics>>> list;
    return *list;
}

void AnalyticsGA::TalkingDataEvent(const std::string& eventId, const AnalyticsParameters& parameters) {
    platform::AnalyticsSdk::Get().OnEvent(eventId, parameters);
}

void AnalyticsGA::OnEvent(const std::string& actionId, const AnalyticsParameters& parameters) {
    TalkingDataEvent(actionId, parameters);
    for (auto& service : regList()) service->OnEvent(actionId, parameters);
}

// The short forms call TalkingData directly: going through the dictionary form would hand the
// registered services each event twice.
void AnalyticsGA::OnEvent(const std::string& eventId) {
    TalkingDataEvent(eventId, AnalyticsParameters::object());
    for (auto& service : regList()) service->OnEvent(eventId);
}

void AnalyticsGA::Event(const std::string& eventId, const std::string& value) {
    AnalyticsParameters parameters = AnalyticsParameters::object();
    // TalkingData takes a dictionary, so the value is wrapped under this key, while services get
    // the two plain strings.
    parameters["触发条件"] = value;
    TalkingDataEvent(eventId, parameters);
    for (auto& service : regList()) service->OnEvent(eventId, value);
}

void AnalyticsGA::SetLevel(int level) {
    // With 5 stored, SetLevel(5) only logs, and SetLevel(7) reports and stores 7. The default of 0
    // means levels of 0 or less are not reported on a fresh install.
    if (engine::PlayerPrefs::GetInt("talkingdatalevel", 0) >= level) {
        engine::Debug::Log("当前统计等级小于旧等级,放弃上报");
        return;
    }
    AnalyticsParameters parameters = AnalyticsParameters::object();
    parameters["Level"] = level;
    TalkingDataEvent("等级", parameters);
    engine::PlayerPrefs::SetInt("talkingdatalevel", level);
}

void AnalyticsGA::SkipGame(const std::string& eventID) {
    if (eventID.empty()) return;
    // Shares its event name with BuyTip; the parameter key tells the two apart.
    TalkingDataEvent("看广告", {{"跳过小游戏", eventID}});
}

void AnalyticsGA::BuyTip(const std::string& eventID) {
    if (eventID.empty()) return;
    TalkingDataEvent("看广告", {{"购买提示", eventID}});
}

void AnalyticsGA::OnEventReward(const std::string& parameter) {
    if (parameter.empty()) return;
    TalkingDataEvent("广告统计", {{"激励广告", parameter}});
}

void AnalyticsGA::ChapterCompleted(const std::string& chapterID) {
    if (chapterID.empty()) return;
    // An id of "3" gives "Chapter3_Completed".
    OnEvent("Chapter" + chapterID + "_Completed");
}

// The mission id isn't checked: an empty one sends the bare prefix.
void AnalyticsGA::OnBegin(const std::string& missionId) { OnEvent("任务开始_" + missionId); }
void AnalyticsGA::OnCompleted(const std::string& missionId) { OnEvent("任务完成_" + missionId); }
void AnalyticsGA::OnFailed(const std::string& missionId) { OnEvent("任务失败_" + missionId); }

void AnalyticsGA::OnPageBegin(const std::string& pageName) { platform::AnalyticsSdk::Get().OnPageBegin(pageName); }
void AnalyticsGA::OnPageEnd(const std::string& pageName) { platform::AnalyticsSdk::Get().OnPageEnd(pageName); }

void AnalyticsGA::RegisterAnalytics(std::shared_ptr<IAnalytics> analytics) {
    // Null is dropped here because the event loops dereference entries unchecked. Duplicates are
    // kept, so a service registered twice gets each event twice.
    if (analytics) regList().push_back(std::move(analytics));
}
