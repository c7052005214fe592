#pragma once

// The one screen every layer draws on: the show is made for this mode, and a window of any other size gets
// the whole of it scaled to fit.
constexpr unsigned show_width  = 1920;  // pixels
constexpr unsigned show_height = 1080;  // pixels

constexpr float screen_centre_x = show_width / 2;   // pixels, 960
constexpr float screen_centre_y = show_height / 2;  // pixels, 540
