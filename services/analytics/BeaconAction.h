#pragma once
#include <string>

#include "services/analytics/IAnalytics.h"

// Tencent Beacon is switched off in this edition: its start only checks the configuration, and
// its report is empty.
class BeaconAction {
public:
    static void Init();
    static void Event(const std::string& /*actionId*/, const AnalyticsParameters& /*parameters*/) {}

    // Never set: the service is never started here.
    static inline bool m_isInit = false;
};
