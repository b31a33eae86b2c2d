#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;  // 0 is the mouse or the first finger
    Vector2 position;   // screen pixels, origin bottom-left, y up
};

struct KeyInput {
    KeyCode key = KeyCode::None;
    bool down = true;
};

// The one input queue: the window and scripted tests push into it, and each frame's input phase
// takes everything queued so far. Queries answer for the current frame.
class Input {
public:
    static void PushPointer(PointerPhase phase, Vector2 screen, int pointerId = 0);
    static void PushKey(KeyCode key, bool down);
    // Typed text (UTF-8), as the window's text input reports it.
    static void PushText(std::string_view text);

    // This frame's pointer events, in the order they were pushed.
    static const std::vector<PointerInput>& pointerEvents();
    // Where the last pointer event of this or an earlier frame was.
    static Vector2 mousePosition();
    // Button 0 is pointer 0 (the primary button or first finger).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static int touchCount();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The text typed this frame.
    static const std::string& inputString();

    // While set, the UI event system takes no pointer events: an overlay drawn over the game owns them.
    static void SetGamePointersBlocked(bool blocked);
    static bool gamePointersBlocked();
};

}  // namespace engine
