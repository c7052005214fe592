#include "live/x_errors.h"

#include <X11/Xlib.h>

#include <atomic>

namespace {

// Xlib calls its handler with no room for state of ours, so the note and the handler to put back are kept here.
std::atomic<bool> error_seen{false};
XErrorHandler previous_handler = nullptr;

int note_error(Display* /*display*/, XErrorEvent* /*error*/) {
    error_seen = true;
    return 0;  // Xlib ignores what the handler returns
}

}  // namespace

XErrorCatcher::XErrorCatcher() {
    error_seen       = false;
    previous_handler = XSetErrorHandler(note_error);
}

XErrorCatcher::~XErrorCatcher() {
    XSetErrorHandler(previous_handler);
}

bool XErrorCatcher::caught() const {
    return error_seen;
}
