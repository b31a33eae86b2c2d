/*
 * Builds and tears down the world a test runs in, and drives it frame by frame. SetUp creates a
 * temporary folder and a log capture, points the engine's global paths at the test's folders,
 * resets shared state and creates a player on a manual clock. TearDown destroys the player, then
 * fails the test for captured errors it did not expect. The touch helpers queue one pointer event
 * and step a frame before the next, so press, move and release are each seen in separate frames.
 */
#include "tests/support/TestWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/FileIO.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScript.h"

namespace testing_support {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kestrel-test-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    m_path = buf.data();
}

TempDir::~TempDir() {
    // Nothing of the writer's may land in the folder after it went.
    engine::FlushFileWrites();
    // The error_code form reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

struct LogCapture::Shared {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

LogCapture::LogCapture() : m_shared(std::make_shared<Shared>()) {
    // The sink holds the shared state instead of this, so the lines and mutex live as long as the
    // sink does.
    auto shared = m_shared;
    m_sink = engine::Debug::AddSink([shared](engine::LogLevel level, const std::string& text) {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->lines.push_back({level, text});
    });
}

LogCapture::~LogCapture() { engine::Debug::RemoveSink(m_sink); }

// Returns a copy, so callers loop without holding the lock and may log while they do.
std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->lines;
}

bool LogCapture::Contains(const std::string& text, engine::LogLevel level) const {
    for (auto& l : lines())
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsAny(const std::string& text) const {
    for (auto& l : lines())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(engine::LogLevel level) const {
    size_t n = 0;
    for (auto& l : lines()) n += l.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->lines.clear();
}

std::string SourceDir() {
    // The environment variable takes precedence over the path compiled in.
    const char* env = std::getenv("KESTREL_SOURCE_DIR");
    return env ? env : KESTREL_TEST_SOURCE_DIR;
}

std::string BuildDir() {
    const char* env = std::getenv("KESTREL_BUILD_DIR");  // a run from another build folder
    return env ? env : KESTREL_TEST_BUILD_DIR;
}

void TestWorld::SetUp() {
    engine::Debug::SetConsole(true, engine::LogLevel::Warning);
    m_data = std::make_unique<TempDir>();
    m_log = std::make_unique<LogCapture>();
    engine::Application::ResetForTests();
    engine::Application::SetPersistentDataPath(m_data->path());
    engine::Application::SetStreamingAssetsPath(m_data->path() + "/StreamingAssets");
    engine::Resources::SetRoot(BuildDir() + "/app/Resources");
    engine::Resources::ClearOverrides();
    engine::PlayerPrefs::Reload();
    ResetStatics();
    auto clock = std::make_unique<engine::ManualClock>();
    // Ownership moves to the player below; this raw pointer is valid only as long as that player
    // lives.
    m_clock = clock.get();
    m_player = std::make_unique<engine::Player>(std::move(clock));
}

void TestWorld::TearDown() {
    // The player goes first, while the log is still captured, so errors from its destruction are
    // checked too.
    m_player.reset();
    ResetStatics();
    engine::Resources::ClearOverrides();
    for (auto& line : m_log->lines()) {
        if (line.level != engine::LogLevel::Error) continue;
        bool expected = false;
        // Matches by substring. An expected error that never appears does not fail the test.
        for (auto& e : m_expectedErrors) expected |= line.text.find(e) != std::string::npos;
        if (!expected) ADD_FAILURE() << "unexpected engine error: " << line.text;
    }
    m_log.reset();
    m_data.reset();
}

void TestWorld::Step(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) m_player->Frame();
}

// The condition is tested before each frame and once after the last, so one that already holds
// costs no frame and maxFrames of 0 only tests it.
bool TestWorld::StepUntil(const std::function<bool()>& cond, uint64_t maxFrames) {
    for (uint64_t i = 0; i < maxFrames; ++i) {
        if (cond()) return true;
        m_player->Frame();
    }
    return cond();
}

void TestWorld::StepSeconds(double seconds) {
    double step = m_clock->step();
    // Rounds to the nearest whole frame: 1 second at a step of 0.02 gives 50 frames, even if the
    // division lands just under 50. Seconds must not be negative.
    auto frames = static_cast<uint64_t>(seconds / step + 0.5);
    Step(frames);
}

bool TestWorld::Tap(const std::string& path) {
    engine::Vector2 point;
    std::string reason;
    if (!engine::TouchScript::CanReach(engine::TouchScript::FindPath(path), point, reason)) {
        ADD_FAILURE() << "cannot tap '" << path << "': " << reason;
        return false;
    }
    TapAt(point);
    return true;
}

void TestWorld::TapAt(engine::Vector2 screen, int pointer) {
    Press(screen, pointer);
    Release(screen, pointer);
}

void TestWorld::Press(engine::Vector2 screen, int pointer) {
    engine::Input::PushPointer(engine::PointerPhase::Down, screen, pointer);
    Step();
}

void TestWorld::Release(engine::Vector2 screen, int pointer) {
    engine::Input::PushPointer(engine::PointerPhase::Up, screen, pointer);
    Step();
}

void TestWorld::Drag(engine::Vector2 from, engine::Vector2 to, int frames, int pointer) {
    Press(from, pointer);
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames, t is 0.25, 0.5, 0.75 and 1, so the last move lands exactly on the end
        // point. Press and release add a frame each, 6 in total. With 0 frames the loop is skipped
        // and nothing is divided.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        engine::Input::PushPointer(engine::PointerPhase::Move, engine::Vector2::Lerp(from, to, t), pointer);
        Step();
    }
    Release(to, pointer);
}

engine::Vector2 TestWorld::ScreenPointOf(const std::string& path) {
    engine::Vector2 point;
    if (!engine::TouchScript::ScreenPointOf(engine::TouchScript::FindPath(path), point))
        ADD_FAILURE() << "no UI box at '" << path << "'";
    return point;
}

}  // namespace testing_support
