/*
 * Reports one key and value as a "cos_exc" event through AnalyticsGA, reaching TalkingData and the
 * registered services.
 */
#include "services/analytics/CosAnalytics.h"

#include "services/analytics/AnalyticsGA.h"

void CosAnalytics::CosExc(const std::string& key, const std::string& value) {
    AnalyticsParameters parameters = AnalyticsParameters::object();
    parameters[key] = value;
    AnalyticsGA::OnEvent("cos_exc", parameters);
}
