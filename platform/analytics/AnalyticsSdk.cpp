#include "platform/analytics/AnalyticsSdk.h"

#include <chrono>
#include <fstream>
#include <filesystem>
#include <memory>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FileIO.h"
#include "engine/core/PerRun.h"

namespace platform {

namespace {
// A run's started SDKs do not outlive its player (tests build one player each).
std::unique_ptr<AnalyticsSdk>& Slot() {
    static engine::PerRun<std::unique_ptr<AnalyticsSdk>> slot;
    return *slot;
}
std::unique_ptr<CrashReporter>& CrashSlot() {
    static engine::PerRun<std::unique_ptr<CrashReporter>> slot;
    return *slot;
}
double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

AnalyticsSdk& AnalyticsSdk::Get() {
    if (!Slot()) Slot().reset(new AnalyticsSdk());
    return *Slot();
}

// Replaces the object, so a reference taken from Get before this call must not be used after it.
void AnalyticsSdk::Reset() { Slot().reset(new AnalyticsSdk()); }

std::string AnalyticsSdk::FilePath() const {
    return engine::Application::persistentDataPath() + "/analytics/events.jsonl";
}

// The third argument is not used. A second Init replaces the app id and channel and raises the
// start count to 2, while events already kept stay.
void AnalyticsSdk::Init(const std::string& appId, const std::string& channel, const std::string&) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_startCalls;
    m_started = true;
    m_appId = appId;
    m_channel = channel;
}

bool AnalyticsSdk::started() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_started;
}

void AnalyticsSdk::Append(Event event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_started) {
        engine::Debug::Log("analytics stand-in: dropped '" + event.id + "' before the start");
        return;
    }
    nlohmann::ordered_json line;
    line["kind"] = event.kind;
    line["id"] = event.id;
    line["parameters"] = event.parameters;
    line["time"] = event.time;
    // Appended on the background writer, synced at rotation and when the app quits or pauses.
    engine::AppendFile(FilePath(), line.dump() + '\n', m_maxFileBytes);
    m_events.push_back(std::move(event));
}

void AnalyticsSdk::OnEvent(const std::string& eventId, const nlohmann::ordered_json& parameters) {
    Append({"event", eventId, parameters.is_null() ? nlohmann::ordered_json::object() : parameters, NowSeconds()});
}

void AnalyticsSdk::OnPageBegin(const std::string& pageName) {
    Append({"pageBegin", pageName, nlohmann::ordered_json::object(), NowSeconds()});
}

void AnalyticsSdk::OnPageEnd(const std::string& pageName) {
    Append({"pageEnd", pageName, nlohmann::ordered_json::object(), NowSeconds()});
}

std::string AnalyticsSdk::GetDeviceId() {
    std::string path = engine::Application::persistentDataPath() + "/analytics/device";
    // Only a 32-character file counts as a kept id; any other length leads to a new one.
    if (auto kept = engine::ReadFile(path); kept && kept->size() == 32) return *kept;
    std::random_device rd;
    const char* digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id += digits[rd() % 16];
    engine::WriteFileAtomic(path, id);
    return id;
}

void AnalyticsSdk::SetMaxFileBytes(uintmax_t bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxFileBytes = bytes;
}

std::vector<AnalyticsSdk::Event> AnalyticsSdk::events() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

CrashReporter& CrashReporter::Get() {
    if (!CrashSlot()) CrashSlot().reset(new CrashReporter());
    return *CrashSlot();
}

void CrashReporter::Reset() { CrashSlot().reset(new CrashReporter()); }

void CrashReporter::Start(const std::string& appId) {
    m_started = true;
    m_appId = appId;
}

}  // namespace platform
