#pragma once

namespace engine {

// Under X11 a window destroyed from outside makes the next request fail with BadWindow, and the
// default handler exits the process. This handler notes it instead, so the window run quits
// through its ordinary path. Kept apart from SDL code: the X headers define None, Bool and KeyCode.
class X11ErrorGuard {
public:
    // Once per process; does nothing on other video drivers.
    static void Install();
    // True once after the window went away.
    static bool TakeWindowLost();
    // The handler's decision, for tests: whether an X error of this code means the window is gone.
    static bool IsWindowLost(int errorCode);
};

}  // namespace engine
