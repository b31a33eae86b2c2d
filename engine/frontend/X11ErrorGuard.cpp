/*
 * Turns X errors about a vanished window into a flag that the frame loop polls, and passes other
 * errors to the handler installed before. The flag is atomic and the handler only sets it;
 * quitting is left to whoever takes it.
 */
#include "engine/frontend/X11ErrorGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> g_windowLost{false};
XErrorHandler g_previous = nullptr;

int OnXError(Display* display, XErrorEvent* event) {
    if (X11ErrorGuard::IsWindowLost(event->error_code)) {
        g_windowLost = true;
        return 0;
    }
    return g_previous ? g_previous(display, event) : 0;
}
}  // namespace

bool X11ErrorGuard::IsWindowLost(int errorCode) { return errorCode == BadWindow || errorCode == BadDrawable; }

void X11ErrorGuard::Install() {
    static const bool installed = [] {
        XErrorHandler previous = XSetErrorHandler(OnXError);
        // Installed twice by someone else's code: never chain to ourselves.
        g_previous = previous == OnXError ? nullptr : previous;
        return true;
    }();
    (void)installed;
}

// Reads and clears in one step, so a loss noted meanwhile is not wiped unseen.
bool X11ErrorGuard::TakeWindowLost() { return g_windowLost.exchange(false); }

void X11ErrorGuard::Drain(void* display) {
    if (display) XSync(static_cast<Display*>(display), False);
}

void* X11ErrorGuard::DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling info, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

}  // namespace engine
