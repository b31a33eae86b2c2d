#pragma once
#include <functional>
#include <string>

#include "engine/frontend/Gui.h"
#include "foundation/core/MonoSingleton.h"

namespace Kestrel::Develope {

// Hosts the developer panel: builds its tree on the first frame, draws it in the GUI pass and
// reads the panel's keys. Every build has it; only developer builds open it.
class DevelopeManager : public Kestrel::Core::MonoSingleton<DevelopeManager> {
public:
    static constexpr Kestrel::Core::MonoSingletonAttribute kMonoSingleton{"[MonoSingelton]/[DeveloperManager]"};

    // The start hook after the first scene: creates the instance.
    static void InitAuto();

    void Open();
    void Close();
    // Developer builds only.
    void Toggle();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Receives the error lines of developer builds, wrapped in red; nothing in the game sets it.
    static std::function<void(const std::string&)> OnLogCallback;
    static bool Inited;
    std::string m_font;

    // The shortcut keys' rule for one key press.
    static float NextTimeScale(float current, char key);

private:
    void InitIfNeed();
    void Init();
    void CheckKeys();
    void CheckViewerGesture();

    engine::Gui::HandlerId m_gui = 0;
    int m_logSink = 0;
    int m_cornerTaps = 0;
    double m_lastCornerTap = -1;
};

}  // namespace Kestrel::Develope
