#pragma once

struct SDL_Window;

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
    // Waits for the replies to every request sent on the display, so that their errors reach this
    // handler: SDL puts back Xlib's default handler (which exits) when its video ends, and an
    // error of the window's destruction still on its way would meet that one.
    static void Drain(void* display);
    // The X display of an SDL window; null on other video drivers.
    static void* DisplayOf(SDL_Window* window);
    // The handler's decision, for tests: whether an X error of this code means the window is gone.
    static bool IsWindowLost(int errorCode);
};

}  // namespace engine
