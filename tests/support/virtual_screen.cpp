/*
 * Starts a private Xvfb server on a free display number and grabs its screen as an SFML image. The
 * constructor tries up to 200 numbers from a process-dependent point and skips those with a socket
 * or lock file. For each number it tries, it waits up to server_start_s seconds for a connection
 * before moving on. The destructor asks the server to end and waits for it. grab_screen reads the
 * root window one pixel at a time.
 */
#include "virtual_screen.h"

// Before Xlib, whose macros (None, Always) would stand in for names in SFML 3's headers.
#include "common/sfml_compat.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "child_process.h"

namespace {

constexpr int first_display     = 70;  // display numbers tried, upwards from here, past the usual xvfb-run ones
constexpr int displays_tried    = 200;
constexpr double server_start_s = 10;  // seconds the server gets to accept connections

bool display_taken(int number) {
    // A socket or lock file under /tmp means another server holds the number or left it behind.
    return access(("/tmp/.X11-unix/X" + std::to_string(number)).c_str(), F_OK) == 0 ||
           access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0;
}

}  // namespace

VirtualScreen::VirtualScreen(unsigned width, unsigned height, const std::vector<std::string>& server_options) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int i = 0; i < displays_tried && !server_; ++i) {
        // Starting from the pid spreads test processes that run side by side over different
        // numbers. For pid 1234 the first try is 70 + 34 = 104, and the numbers wrap within 70 to
        // 269.
        const int number = first_display + (static_cast<int>(getpid()) + i) % displays_tried;
        if (display_taken(number)) {
            continue;
        }
        display_ = ":" + std::to_string(number);
        std::vector<std::string> argv{"/usr/bin/Xvfb", display_,    "-screen", "0",
                                      screen,          "-nolisten", "tcp",     "-noreset"};
        argv.insert(argv.end(), server_options.begin(), server_options.end());
        server_               = std::make_unique<ChildProcess>(argv, "/");
        const double deadline = monotonic_seconds() + server_start_s;
        while (monotonic_seconds() < deadline) {
            // The first successful connection shows the server is ready; it is closed at once.
            if (Display* connection = XOpenDisplay(display_.c_str())) {
                XCloseDisplay(connection);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        server_.reset();  // another server took the number first; try the next
    }
    throw std::runtime_error("no virtual screen could be started");
}

VirtualScreen::~VirtualScreen() {
    // Asked to end, the server removes its lock and socket; killed outright, it would leave them behind.
    kill(server_->pid(), SIGTERM);
    // Waits at most server_start_s for the server to exit after SIGTERM.
    server_->wait(server_start_s);
}

sf::Image grab_screen(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        throw std::runtime_error("cannot open " + display);
    }
    const Window root = DefaultRootWindow(connection);
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection, root, &attributes);
    XImage* shot = XGetImage(connection, root, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    sf::Image image;
    resize(image, {static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)});
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            set_pixel(image, static_cast<unsigned>(x), static_cast<unsigned>(y),
                      sf::Color((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff));
        }
    }
    XDestroyImage(shot);
    XCloseDisplay(connection);
    return image;
}
