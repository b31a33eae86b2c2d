// Destroys a window from outside, as a window manager or another X client can: waits for a
// window with the given title, lets it live AFTER seconds more, destroys it with XDestroyWindow
// and exits 0; exits 1 when no such window shows within SECONDS.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

Window Find(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        bool match = title == name;
        XFree(name);
        if (match) return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) found = Find(display, children[i], title);
    if (children) XFree(children);
    return found;
}

// The window may be gone while we walk the tree; such errors are no failure here.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TITLE [SECONDS [AFTER]]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;
    const double after = argc > 3 ? std::atof(argv[3]) : 0.0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (Window w = Find(display, DefaultRootWindow(display), title)) {
            std::this_thread::sleep_for(std::chrono::duration<double>(after));
            XDestroyWindow(display, w);
            XSync(display, False);
            XCloseDisplay(display);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "no window named '%s' within %.0f s\n", title.c_str(), seconds);
    XCloseDisplay(display);
    return 1;
}
