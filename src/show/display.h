#pragma once

#include <optional>
#include <string>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for a display

// A connection to the X display the show is to appear on, opened before SFML is asked for a window: SFML ends
// the process with an abort when it cannot open a display, so the show asks here first and can stop with a
// line of its own. The connection is held until the window is open, since an X server with no client left
// resets itself and turns away whoever connects in that moment.
class DisplayConnection {
public:
    DisplayConnection();
    DisplayConnection(const DisplayConnection&)            = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    ~DisplayConnection();

    // Why the show cannot appear on this display (none opened, or it offers no OpenGL), or nothing when it can.
    const std::optional<std::string>& problem() const { return problem_; }

private:
    _XDisplay* display_ = nullptr;
    std::optional<std::string> problem_;
};

// The reason for a display named `display_name` (the DISPLAY variable, null when unset) that did not open, or
// that opened without OpenGL.
std::string display_problem_for(const char* display_name, bool opened);
