#pragma once
#include <deque>
#include <string>

#include "engine/core/Debug.h"

namespace Kestrel::Develope {

// The in-game log viewer: the engine's recent log lines in a scrolling page over the game.
class DevLogViewer {
public:
    static constexpr const char* kName = "日志";
    static constexpr size_t kKeepLines = 300;

    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    // Starts keeping lines; the first use of any call below does it too.
    static void Attach();
    static void Show();
    static void Hide();
    static bool IsShown();
    static std::deque<Line> Lines();

    // Quick taps in the top-left corner that open the viewer; 0 leaves the gesture off.
    static void SetGestureCount(int count);
    static int GestureCount();
};

}  // namespace Kestrel::Develope
