#pragma once

#include <SFML/Window/VideoMode.hpp>
#include <vector>

#include "common/screen.h"

// A screen mode as the X server lists it.
struct ScreenMode {
    unsigned width          = 0;  // pixels
    unsigned height         = 0;  // pixels
    unsigned bits_per_pixel = 0;
};

inline bool operator==(const ScreenMode& a, const ScreenMode& b) {
    return a.width == b.width && a.height == b.height && a.bits_per_pixel == b.bits_per_pixel;
}

// The show's own mode, 1920 x 1080 at 32 bits a pixel, which the screen switches to for the show.
constexpr ScreenMode show_mode{show_width, show_height, 32};

// The full-screen mode to open the show's window in, from the modes the screen lists for full screen and the
// desktop's current mode. The show's own mode only where the screen lists it and the desktop is at least that
// large both ways: asked to switch a smaller desktop to a listed larger mode, the X server refuses (its screen is
// smaller than the mode), and Xlib ends the program on that error. Everywhere else the desktop's own mode, which
// needs no switch, and the show is letterboxed into it.
ScreenMode full_screen_mode(const std::vector<ScreenMode>& listed, ScreenMode desktop);

// The same, asked of the screen SFML opens windows on.
sf::VideoMode show_video_mode();
