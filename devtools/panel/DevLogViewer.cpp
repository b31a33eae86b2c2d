/*
 * Collects engine log lines through one sink and draws them as a full-screen scrolling page. The
 * sink can run on any thread, so the line buffer is guarded by a mutex, and drawing works on a
 * copy. Show and Hide add and remove the GUI handler, whose id doubles as the shown flag, and each
 * then refreshes the pointer block.
 */
#include "devtools/panel/DevLogViewer.h"

#include <mutex>

#include "devtools/panel/DevGUIRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/PerRun.h"
#include "engine/frontend/Gui.h"
#include "engine/input/Input.h"

namespace Kestrel::Develope {

namespace {
struct State {
    std::mutex mutex;  // lines arrive from any thread
    std::deque<DevLogViewer::Line> lines;
    int sink = 0;
    // Nonzero while the viewer is shown.
    engine::Gui::HandlerId gui = 0;
    engine::Vector2 scroll{0, 0};
    int gestureCount = 0;
};
State& S() {
    static State s;
    return s;
}

// What one run showed and set; the sink and its lines' lock stay for the process.
engine::PerRun<bool> g_run{[] { return true; }, [](bool&) {
                               State& s = S();
                               // The sink stays attached across runs and may be adding a line at
                               // this moment.
                               std::lock_guard<std::mutex> lock(s.mutex);
                               s.gui = 0;
                               s.scroll = {0, 0};
                               s.gestureCount = 0;
                               s.lines.clear();
                           }};

constexpr float kLineHeight = 22;

void Draw() {
    State& s = S();
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    engine::GuiStyle back = engine::GuiStyle::Box();
    back.background = {0, 0, 0, 0.85f};
    engine::Gui::Box({0, 0, w, h}, DevLogViewer::kName, back);
    // A snapshot, so the lock is not held while drawing and a line logged meanwhile cannot disturb
    // the loop.
    std::deque<DevLogViewer::Line> lines = DevLogViewer::Lines();
    engine::Rect view{10, 40, w - 20, h - 50};
    // Full height of all lines: 300 kept lines make 6600 units.
    float contentHeight = kLineHeight * static_cast<float>(lines.size());
    s.scroll = engine::Gui::BeginScrollView(view, s.scroll, {0, 0, view.width, contentHeight});
    engine::GuiStyle text = engine::GuiStyle::Label();
    text.fontSize = 14;
    text.alignment = engine::TextAnchor::MiddleLeft;
    for (size_t i = 0; i < lines.size(); ++i) {
        text.textColor = lines[i].level == engine::LogLevel::Error     ? engine::Color{1, 0.45f, 0.45f, 1}
                         : lines[i].level == engine::LogLevel::Warning ? engine::Color{1, 0.9f, 0.4f, 1}
                                                                       : engine::Color::white();
        // Row i starts at 22 * i inside the scroll view, so the third line sits at 44.
        engine::Gui::Label({0, kLineHeight * static_cast<float>(i), view.width, kLineHeight}, lines[i].text, text);
    }
    engine::Gui::EndScrollView();
    // Pressing this removes the handler that is running now, so it comes last.
    if (engine::Gui::Button({w - 110, 4, 100, 32}, "关闭")) DevLogViewer::Hide();
}
}  // namespace

void DevLogViewer::Attach() {
    g_run.get();
    static std::once_flag once;
    // Once per process: the run reset leaves the sink in place, and a second one would record each
    // line twice.
    std::call_once(once, [] {
        S().sink = engine::Debug::AddSink([](engine::LogLevel level, const std::string& message) {
            State& s = S();
            std::lock_guard<std::mutex> lock(s.mutex);
            // Append, then drop from the front, so the oldest lines go first.
            s.lines.push_back({level, message});
            while (s.lines.size() > kKeepLines) s.lines.pop_front();
        });
    });
}

void DevLogViewer::Show() {
    Attach();
    State& s = S();
    // Already shown: a second handler would draw the page twice and lose the first id.
    if (s.gui) return;
    // Newest lines at the bottom, in view.
    s.scroll = {0, 1e9f};
    // Set before the refresh below, which reads IsShown.
    s.gui = engine::Gui::AddHandler(&Draw);
    DevGUIRenderer::RefreshPointerBlock();
}

void DevLogViewer::Hide() {
    State& s = S();
    if (!s.gui) return;
    engine::Gui::RemoveHandler(s.gui);
    // Cleared before the refresh, or the pointer would stay blocked by a viewer that is gone.
    s.gui = 0;
    DevGUIRenderer::RefreshPointerBlock();
}

bool DevLogViewer::IsShown() { return S().gui != 0; }

std::deque<DevLogViewer::Line> DevLogViewer::Lines() {
    Attach();
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The copy is made while the lock is still held.
    return s.lines;
}

void DevLogViewer::SetGestureCount(int count) {
    Attach();
    S().gestureCount = count;
}
int DevLogViewer::GestureCount() { return S().gestureCount; }

}  // namespace Kestrel::Develope
