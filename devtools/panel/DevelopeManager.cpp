/*
 * Drives the panel from the engine's callbacks. Awake hooks the drawing into the GUI, and the
 * first Update attaches the log sink and builds the page tree. Every Update then checks the keys
 * and the corner-tap gesture that opens the log viewer. Error lines travel from the sink through
 * the main-thread queue to OnLogCallback.
 */
#include "devtools/panel/DevelopeManager.h"

#include <algorithm>

#include "devtools/panel/DevGUIRenderer.h"
#include "devtools/panel/DevLogViewer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/PerRun.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/core/Log.h"
#include "services/sdk/Tools.h"

namespace Kestrel::Develope {

std::function<void(const std::string&)> DevelopeManager::OnLogCallback;
bool DevelopeManager::Inited = false;

namespace {
// The two statics are the manager's public fields; this puts them back for the next run.
engine::PerRun<bool> g_statics{[] { return true; }, [](bool&) {
                                   DevelopeManager::OnLogCallback = nullptr;
                                   DevelopeManager::Inited = false;
                               }};
void RegisterStaticReset() { g_statics.get(); }
}  // namespace

void DevelopeManager::InitAuto() {
    RegisterStaticReset();
    Instance();
    Log::i("CREATE DEV INSTANCE");
}

void DevelopeManager::Awake() {
    RegisterStaticReset();
    // The handler holds a Ref and checks it at each pass, so it does nothing once the manager is
    // gone.
    engine::Ref<DevelopeManager> self(this);
    m_gui = engine::Gui::AddHandler([self] {
        if (!self.get()) return;
        // An exception from an entry is logged here and does not reach the GUI loop; the next pass
        // draws again.
        try {
            DevGUIRenderer::OnGUI();
        } catch (const std::exception& e) {
            Log::e(e.what());
        }
    });
}

void DevelopeManager::OnDestroy() {
    MonoSingleton::OnDestroy();
    if (m_gui) engine::Gui::RemoveHandler(m_gui);
    if (m_logSink) engine::Debug::RemoveSink(m_logSink);
    // Zeroed ids keep a second call from removing the same handler or sink twice.
    m_gui = 0;
    m_logSink = 0;
}

void DevelopeManager::Update() {
    // First, so the page tree exists before a key can open the panel.
    InitIfNeed();
    CheckKeys();
    CheckViewerGesture();
}

void DevelopeManager::InitIfNeed() {
    if (Inited) return;
    // Set before the work, so initialisation is tried once per run even if it throws.
    Inited = true;
    // Before the pages are built, so errors logged while building them already reach the sink.
    Init();
    DevGUIRenderer::Init();
}

void DevelopeManager::Init() {
    // Sinks run under the log's lock, on any thread: hand the line to the main thread.
    m_logSink = engine::Debug::AddSink([](engine::LogLevel level, const std::string& message) {
        // Only errors are forwarded, and only in a dev environment.
        if (level != engine::LogLevel::Error || !K_SDK::Tools::IsDev()) return;
        std::string wrapped = "<color=red>" + message + "</color>";
        // The text is captured by value because the message reference may not outlive this call.
        // OnLogCallback is read when the task runs, so the callback set at that time gets the
        // line.
        engine::MainThreadQueue::Enqueue([wrapped] {
            if (OnLogCallback) OnLogCallback(wrapped);
        });
    });
    // Five taps open the viewer; elsewhere the count stays as it was, 0 unless set.
    if (K_SDK::Tools::IsDev()) DevLogViewer::SetGestureCount(5);
}

float DevelopeManager::NextTimeScale(float current, char key) {
    switch (key) {
        // Doubling stops at 100: from 64 it gives 100, not 128. A scale of 0 becomes 0.01, so this
        // key also restarts stopped time.
        case '.': return std::clamp(2 * current, 0.01f, 100.f);
        // Halving stops at 0.01, so repeated presses never reach 0.
        case ',': return std::clamp(0.5f * current, 0.01f, 100.f);
        case '/': return 1.f;
        case 'M': return 0.1f;
        default: return current;
    }
}

void DevelopeManager::CheckKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::Escape)) Toggle();
    const std::pair<KeyCode, char> keys[] = {{KeyCode::Period, '.'}, {KeyCode::Comma, ','}, {KeyCode::Slash, '/'}, {KeyCode::M, 'M'}};
    // The scale is read again for each key, so two keys in one frame act one after the other in
    // table order.
    for (auto [code, key] : keys)
        if (Input::GetKeyDown(code)) engine::Time::SetTimeScale(NextTimeScale(engine::Time::timeScale(), key));
}

// The viewer opens after its gesture count of quick taps in the screen's top-left corner.
void DevelopeManager::CheckViewerGesture() {
    int needed = DevLogViewer::GestureCount();
    if (needed <= 0 || DevLogViewer::IsShown()) return;
    constexpr float kCorner = 80;
    constexpr double kGap = 0.6;
    for (const engine::PointerInput& e : engine::Input::pointerEvents()) {
        if (e.phase != engine::PointerPhase::Down) continue;
        // Pointer y grows upward, so the top edge is the high end: on a screen 1080 high, y must
        // be at least 1000 and x at most 80.
        bool corner = e.position.x <= kCorner && e.position.y >= static_cast<float>(engine::Screen::height()) - kCorner;
        double now = engine::Time::realtimeSinceStartupAsDouble();
        // A press anywhere else breaks the series.
        if (!corner) {
            m_cornerTaps = 0;
            continue;
        }
        // A negative last time means no corner tap yet. Taps at 10.0, 10.5 and 11.0 count 1, 2, 3;
        // the next at 11.7 comes after more than 0.6 seconds and starts again at 1.
        m_cornerTaps = (m_lastCornerTap >= 0 && now - m_lastCornerTap <= kGap) ? m_cornerTaps + 1 : 1;
        m_lastCornerTap = now;
        if (m_cornerTaps >= needed) {
            // Reset, so opening the viewer again takes the full number of taps.
            m_cornerTaps = 0;
            DevLogViewer::Show();
        }
    }
}

void DevelopeManager::Open() { DevGUIRenderer::ToggleVisible(true); }
void DevelopeManager::Close() { DevGUIRenderer::ToggleVisible(false); }

void DevelopeManager::Toggle() {
    // Outside a dev environment the Escape key therefore leaves the panel as it is.
    if (!K_SDK::Tools::IsDev()) return;
    DevGUIRenderer::ToggleVisible(!DevGUIRenderer::IsOpen());
}

}  // namespace Kestrel::Develope
