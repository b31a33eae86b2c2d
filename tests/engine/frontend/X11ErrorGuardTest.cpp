/*
 * Calls the guard's X error handler directly and checks that a lost window or drawable makes the
 * next BeginFrame ask for a quit, while another error reaches the handler installed before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Application.h"
#include "engine/frontend/SdlFrontend.h"
#include "engine/frontend/X11ErrorGuard.h"
#include "tests/support/TestWorld.h"

// Last: the X headers define None, Bool and KeyCode.
#include <X11/Xlib.h>

namespace {

class X11WindowLost : public testing_support::TestWorld {};

// The handler is reached as Xlib would reach it; no display is needed for that.
TEST_F(X11WindowLost, ABadWindowErrorBecomesAQuitAndOtherErrorsPassOn) {
    int chained = 0;
    // Xlib takes a plain function pointer, so the lambda cannot capture; the static pointer is its
    // way to the counter.
    static int* s_chained = nullptr;
    s_chained = &chained;
    XSetErrorHandler([](Display*, XErrorEvent*) { return ++*s_chained, 0; });
    engine::X11ErrorGuard::Install();
    // XSetErrorHandler returns the handler it replaces, so setting null fetches the guard's own,
    // which the next line puts back.
    XErrorHandler handler = XSetErrorHandler(nullptr);
    XSetErrorHandler(handler);

    XErrorEvent other{};
    other.error_code = BadAlloc;
    handler(nullptr, &other);
    EXPECT_EQ(chained, 1) << "other errors go to the handler before ours";
    EXPECT_FALSE(engine::X11ErrorGuard::TakeWindowLost());

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::Screen::SetSize(320, 200);
    std::string error;
    auto window = engine::SdlFrontend::Open("test", {320, 200}, error);
    ASSERT_TRUE(window) << error;
    for (int code : {BadWindow, BadDrawable}) {
        XErrorEvent lost{};
        lost.error_code = static_cast<unsigned char>(code);
        EXPECT_EQ(handler(nullptr, &lost), 0);
        EXPECT_EQ(chained, 1) << code;
        window->BeginFrame();
        EXPECT_TRUE(player().quitRequested()) << code;
        EXPECT_FALSE(engine::X11ErrorGuard::TakeWindowLost()) << "taken by the frame";
    }
}

}  // namespace
