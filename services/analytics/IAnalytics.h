#pragma once
#include <string>

#include <nlohmann/json.hpp>

// Event parameters: a JSON object from text to any value, kept in insertion order.
using AnalyticsParameters = nlohmann::ordered_json;

// An additional analytics service that AnalyticsGA forwards its events to.
// The text and dictionary forms of OnEvent take exact types: a string literal there does not compile
// rather than silently picking one of them.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void Init() = 0;
    virtual void OnEvent(const std::string& actionId) = 0;
    virtual void OnEvent(const std::string& actionId, const std::string& value) = 0;
    virtual void OnEvent(const std::string& actionId, const AnalyticsParameters& parameters) = 0;
};
