#pragma once
#include <memory>
#include <string>
#include <vector>

#include "services/analytics/IAnalytics.h"

// The general event facade: TalkingData first, then every registered service.
class AnalyticsGA {
public:
    static void OnEvent(const std::string& actionId, const AnalyticsParameters& parameters);
    static void OnEvent(const std::string& eventId);
    static void Event(const std::string& eventId, const std::string& value);
    // Reports a level only above the highest one reported so far ("talkingdatalevel").
    static void SetLevel(int level);
    static void SkipGame(const std::string& eventID);
    static void BuyTip(const std::string& eventID);
    static void OnEventReward(const std::string& parameter);
    static void ChapterCompleted(const std::string& chapterID);
    static void OnBegin(const std::string& missionId);
    static void OnCompleted(const std::string& missionId);
    static void OnFailed(const std::string& missionId);
    static void OnPageBegin(const std::string& pageName);
    static void OnPageEnd(const std::string& pageName);
    static void RegisterAnalytics(std::shared_ptr<IAnalytics> analytics);

private:
    static std::vector<std::shared_ptr<IAnalytics>>& regList();
    // The TalkingData call alone, without the registered services.
    static void TalkingDataEvent(const std::string& eventId, const AnalyticsParameters& parameters);
};
