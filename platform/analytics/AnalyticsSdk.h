#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// Stand-in of the analytics SDK: every event is kept in memory and appended as one JSON line
// to "analytics/events.jsonl" in the data folder. Nothing leaves the machine. A file that has
// reached its size limit becomes "events.jsonl.1" (replacing the one before), so the log on disk
// stays under twice the limit.
class AnalyticsSdk {
public:
    struct Event {
        std::string kind;  // "event", "pageBegin", "pageEnd"
        std::string id;
        nlohmann::ordered_json parameters;
        double time = 0;   // Unix seconds
    };

    static AnalyticsSdk& Get();
    static void Reset();

    void Init(const std::string& appId, const std::string& channel, const std::string& custom);
    bool started() const;
    const std::string& appId() const { return m_appId; }
    const std::string& channel() const { return m_channel; }
    int startCalls() const { return m_startCalls; }

    // Events before the start are dropped with a debug line.
    void OnEvent(const std::string& eventId, const nlohmann::ordered_json& parameters);
    void OnPageBegin(const std::string& pageName);
    void OnPageEnd(const std::string& pageName);
    // One id per install, kept in the data folder.
    std::string GetDeviceId();

    std::vector<Event> events() const;
    std::string FilePath() const;
    static constexpr uintmax_t kDefaultMaxFileBytes = 1u << 20;
    void SetMaxFileBytes(uintmax_t bytes);

private:
    AnalyticsSdk() = default;
    void Append(Event event);

    mutable std::mutex m_mutex;
    bool m_started = false;
    int m_startCalls = 0;
    std::string m_appId, m_channel;
    std::vector<Event> m_events;
    uintmax_t m_maxFileBytes = kDefaultMaxFileBytes;
};

// Stand-in of the crash reporter: records its start.
class CrashReporter {
public:
    static CrashReporter& Get();
    static void Reset();
    void Start(const std::string& appId);
    bool started() const { return m_started; }
    const std::string& appId() const { return m_appId; }

private:
    bool m_started = false;
    std::string m_appId;
};

}  // namespace platform
