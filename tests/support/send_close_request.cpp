// send-close-request TITLE [SECONDS [NAME]]: asks the window titled TITLE to close, as a window manager's
// close button does (a WM_DELETE_WINDOW client message), waiting up to SECONDS (default 10) for it to appear.
// With NAME, only a window whose class instance is NAME counts: start each show by a link of its own name,
// and shows running side by side on one display are told apart.

// clang-format off
#include "command_line/command_line.h"  // before Xlib, whose macros (Success among them) would rewrite CLI11's names
// clang-format on

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The instance name of a window's class, which SFML takes from the name the program was started by.
bool has_instance_name(Display* display, Window window, const char* instance) {
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint)) {
        return false;
    }
    const bool match = hint.res_name != nullptr && std::strcmp(hint.res_name, instance) == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return match;
}

Window find_window(Display* display, Window parent, const char* title, const char* instance) {
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name != nullptr) {
        const bool match =
            std::strcmp(name, title) == 0 && (instance == nullptr || has_instance_name(display, parent, instance));
        XFree(name);
        if (match) {
            return parent;
        }
    }
    Window root_return, parent_return;
    Window* children = nullptr;
    unsigned count   = 0;
    Window found     = 0;
    if (XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            found = find_window(display, children[i], title, instance);
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Ask a window to close, as a window manager's close button does", "send-close-request");
    set_up_command_line(app);
    std::string title, instance;
    double limit = 10;
    app.add_option("TITLE", title, "The title of the window")->required();
    take_seconds(app.add_option("SECONDS", limit, "How long to wait for the window to appear"), 0)
        ->capture_default_str();
    app.add_option("NAME", instance, "Only a window whose class instance is NAME counts");
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "send-close-request: no display\n");
        return 1;
    }
    Window target = 0;
    for (double waited = 0; target == 0 && waited <= limit; waited += 0.05) {
        target = find_window(display, DefaultRootWindow(display), title.c_str(),
                             instance.empty() ? nullptr : instance.c_str());
        if (target == 0) {
            usleep(50000);
        }
    }
    if (target == 0) {
        std::fprintf(stderr, "send-close-request: no window titled \"%s\"\n", title.c_str());
        return 1;
    }
    XEvent event{};
    event.xclient.type         = ClientMessage;
    event.xclient.window       = target;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format       = 32;
    event.xclient.data.l[0]    = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1]    = CurrentTime;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
