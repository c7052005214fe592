// Errors from the X server while a catcher is installed are noted instead of ending the program.

#include "live/x_errors.h"

// clang-format off
#include <gtest/gtest.h>  // before Xlib, whose macros (None, Bool among them) would rewrite gtest's names
#include <X11/Xlib.h>
// clang-format on

namespace {

int previous_errors = 0;
int count_error(Display* /*display*/, XErrorEvent* /*error*/) {
    ++previous_errors;
    return 0;
}

// Asks the server to map a window that does not exist, which it answers with BadWindow.
void make_refused_request(Display* display) {
    XMapWindow(display, 0x7fffffff);
    XSync(display, False);
}

TEST(XErrorCatcher, NotesARefusedRequestAndPutsThePreviousHandlerBack) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        GTEST_SKIP() << "no display";
    }
    const XErrorHandler before = XSetErrorHandler(count_error);
    {
        XErrorCatcher catcher;
        XSync(display, False);
        EXPECT_FALSE(catcher.caught());
        make_refused_request(display);
        EXPECT_TRUE(catcher.caught());
        EXPECT_EQ(previous_errors, 0);
    }
    make_refused_request(display);  // back with the handler that was there before
    EXPECT_EQ(previous_errors, 1);
    {
        XErrorCatcher catcher;  // a new one starts with nothing caught
        EXPECT_FALSE(catcher.caught());
    }
    XSetErrorHandler(before);
    XCloseDisplay(display);
}

}  // namespace
