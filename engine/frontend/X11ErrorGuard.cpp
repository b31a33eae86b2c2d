/*
 * Replaces Xlib's process-wide error handler with one that records a vanished window in an atomic
 * flag, which TakeWindowLost reads and clears, and forwards other errors to the handler found at
 * Install.
 */
#include "engine/frontend/X11ErrorGuard.h"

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
    // A function-local static runs its initializer once, even with several threads calling, so
    // repeated installs do nothing.
    static const bool installed = [] {
        XErrorHandler previous = XSetErrorHandler(OnXError);
        // Installed twice by someone else's code: never chain to ourselves.
        g_previous = previous == OnXError ? nullptr : previous;
        return true;
    }();
    (void)installed;
}

bool X11ErrorGuard::TakeWindowLost() { return g_windowLost.exchange(false); }

}  // namespace engine
