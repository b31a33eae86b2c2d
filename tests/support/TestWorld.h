#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/core/Debug.h"
#include "engine/core/Player.h"

namespace testing_support {

// The source tree and the build tree of this test run.
std::string SourceDir();
std::string BuildDir();

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

// Collects the engine log while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<LogLine> lines() const;
    bool Contains(const std::string& text, engine::LogLevel level) const;
    bool ContainsAny(const std::string& text) const;
    size_t Count(engine::LogLevel level) const;
    void Clear();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    int m_sink;
};

// A test world: fresh player on a hand-stepped clock, temp data folder, captured log.
// Engine errors fail the test unless expected with ExpectError.
class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Step(uint64_t frames = 1);
    // Steps until cond holds; false when maxFrames pass first.
    bool StepUntil(const std::function<bool()>& cond, uint64_t maxFrames = 6000);
    void StepSeconds(double seconds);
    void ExpectError(std::string substring) { m_expectedErrors.push_back(std::move(substring)); }

    // Touches through the real input queue and raycast path, one frame per event.
    // Tap presses and releases at the centre of the object at this path ("Root/Child"); it fails
    // the test and returns false when the object is missing, inactive or covered.
    bool Tap(const std::string& path);
    void TapAt(engine::Vector2 screen, int pointer = 0);
    void Press(engine::Vector2 screen, int pointer = 0);
    void Release(engine::Vector2 screen, int pointer = 0);
    // Press at from, move in equal steps over frames frames, release at to.
    void Drag(engine::Vector2 from, engine::Vector2 to, int frames, int pointer = 0);
    engine::Vector2 ScreenPointOf(const std::string& path);

    engine::Player& player() { return *m_player; }
    engine::ManualClock& clock() { return *m_clock; }
    const std::string& dataDir() const { return m_data->path(); }
    LogCapture& log() { return *m_log; }

    // Hook for suites that reset further static state around each test.
    virtual void ResetStatics() {}

private:
    std::unique_ptr<TempDir> m_data;
    std::unique_ptr<LogCapture> m_log;
    std::unique_ptr<engine::Player> m_player;
    engine::ManualClock* m_clock = nullptr;
    std::vector<std::string> m_expectedErrors;
};

}  // namespace testing_support
