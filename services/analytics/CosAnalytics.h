#pragma once
#include <string>

// The cloud save's failure reports.
class CosAnalytics {
public:
    static void CosExc(const std::string& key, const std::string& value);
};
