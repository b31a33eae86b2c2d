/*
 * Writes log messages to stderr and to the registered sinks. The level-named functions forward to
 * Write, which checks the console setting and then calls the sinks. All settings sit in one
 * LogState, built on first use and guarded by its recursive mutex.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {
struct LogState {
    std::recursive_mutex mutex;  // a sink may log
    std::vector<std::pair<int, Debug::Sink>> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleFrom = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // The copy supplies the terminating zero that a string_view lacks and fprintf needs, and the
    // std::string the sinks expect.
    std::string text(message);
    // The enum order is the severity order: with consoleFrom at Warning, Info stays off the
    // console while Error is printed. The sinks below get the message either way.
    if (s.console && level >= s.consoleFrom) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    // Looping over a copy lets a sink add or remove sinks meanwhile. A sink removed during the
    // loop still gets this message.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, text);
}

int Debug::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Debug::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

void Debug::SetConsole(bool on, LogLevel from) {
    LogState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.console = on;
    s.consoleFrom = from;
}

std::pair<bool, LogLevel> Debug::Console() {
    LogState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return {s.console, s.consoleFrom};
}

}  // namespace engine
