/*
 * Opens an X connection ahead of SFML and records why the show cannot appear on it: no connection,
 * or no GLX extension. The destructor closes the connection.
 */
#include "show/display.h"

#include <X11/Xlib.h>

#include <cstdlib>

std::string display_problem_for(const char* display_name, bool opened) {
    // An unset or empty DISPLAY gives this one message, whatever `opened` says.
    if (display_name == nullptr || *display_name == '\0') {
        return "DISPLAY is not set";
    }
    // For a display named ":1", this gives "cannot open display :1" when not opened and "display
    // :1 has no OpenGL (GLX)" when opened.
    return std::string(opened ? "display " : "cannot open display ") + display_name +
           (opened ? " has no OpenGL (GLX)" : "");
}

DisplayConnection::DisplayConnection() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) {
        problem_ = display_problem_for(std::getenv("DISPLAY"), false);
        return;
    }
    // Without GLX, SFML's window crashes while making its drawing context.
    int opcode = 0, first_event = 0, first_error = 0;
    if (!XQueryExtension(display_, "GLX", &opcode, &first_event, &first_error)) {
        problem_ = display_problem_for(DisplayString(display_), true);
    }
}

DisplayConnection::~DisplayConnection() {
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}
