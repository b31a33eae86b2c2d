#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Safe to call from any thread; sinks are called under its lock.
class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Console output (stderr) from this level up; off entirely with console false.
    static void SetConsole(bool on, LogLevel from = LogLevel::Info);
    // The console setting, so that a run can put it back.
    static std::pair<bool, LogLevel> Console();
};

}  // namespace engine
