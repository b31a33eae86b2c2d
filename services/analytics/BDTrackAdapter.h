#pragma once
#include <functional>
#include <string>

#include "services/analytics/IAnalytics.h"

// The attribution service. Switched off in this edition: Init only checks the configuration,
// and every report is empty (the level reaches only the tests' observer).
class BDTrackAdapter {
public:
    static inline std::function<void(const std::string& call)> observerForTests;

    static void Init();

    static void InitBDTrack() {}
    static void registerEvent(const std::string& /*method*/) {}
    static void loginEventByMethod(const std::string& /*method*/) {}
    static void updateLevelEventWithLevel(int level) {
        if (observerForTests) observerForTests("updateLevelEventWithLevel(" + std::to_string(level) + ")");
    }
    static void questEventWithQuestID(const std::string& /*questId*/, const std::string& /*questType*/,
                                      const std::string& /*questName*/, int /*questNo*/,
                                      const std::string& /*description*/) {}
    static void checkoutEvent(const std::string& /*contentType*/, const std::string& /*contentName*/,
                              const std::string& /*contentId*/, int /*number*/, int /*value*/) {}
    static void purchaseEvent(const std::string& /*contentType*/, const std::string& /*contentName*/,
                              const std::string& /*contentId*/, int /*number*/, const std::string& /*channel*/,
                              int /*value*/) {}
    static void EventV3(const std::string& /*eventId*/, const AnalyticsParameters& /*parameters*/) {}
};
