#pragma once

#include <SFML/Graphics/RenderWindow.hpp>

#include "live/live_sound.h"
#include "show/show.h"
#include "show/steady_run.h"

// The frame loop's end test, after the frame has been presented: the show's end time is checked first,
// and the window is only asked whether it is open when the end time has not been reached.
template <typename Window>
bool show_has_ended(float show_time, Window& window) {
    if (show_time >= show_end_time) {
        return true;
    }
    return !window.isOpen();
}

// Runs frames until the show's end time has been presented, the window has been closed or a stop signal has
// arrived.
void run_frame_loop(sf::RenderWindow& window, LiveSound& sound, ShowAssets& show, ShowState& state);
