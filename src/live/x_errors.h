#pragma once

// Catches the errors the X server sends back while it is installed, where Xlib's own handler would print to the
// error stream and end the program with status 1 before it could say anything of its own. Errors are noted, not
// acted on: the program asks caught() once the requests that might fail have been made. One may be installed at a
// time; the handler that was there before is put back when it goes.
class XErrorCatcher {
public:
    XErrorCatcher();
    XErrorCatcher(const XErrorCatcher&)            = delete;
    XErrorCatcher& operator=(const XErrorCatcher&) = delete;
    ~XErrorCatcher();

    // Whether the server has answered any request with an error since this was installed.
    bool caught() const;
};
