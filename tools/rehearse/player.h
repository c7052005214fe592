#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include "common/flashing.h"
#include "show/startup.h"

constexpr unsigned rehearsal_width  = 1280;  // pixels, the window's size when it opens
constexpr unsigned rehearsal_height = 720;

extern const char* const rehearsal_title;

// How the rehearsal begins, from the command line.
struct RehearsalOptions {
    double from       = 0;              // seconds of show time
    double to         = show_end_time;  // seconds of show time, after `from`
    bool loop         = false;
    bool fullscreen   = false;
    bool paused       = false;  // start on the frame at `from`, paused
    bool report       = false;  // write a state line to standard output after each key, loop and stop
    Flashing flashing = Flashing::full;
};

// Opens `window` in a window of `size` or full screen on the desktop's mode, paced as the show is, with the show
// letterboxed into it. True when the window opened and its drawing context is current.
bool open_rehearsal_window(sf::RenderWindow& window, bool fullscreen, sf::Vector2u size);

// Plays the loaded show in `window` under the keys until Escape or a close request.
void run_rehearsal(sf::RenderWindow& window, ShowResources& show, const RehearsalOptions& options);
