#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "shell/show.h"

constexpr unsigned capture_width  = 1920;  // pixels, the show's video mode
constexpr unsigned capture_height = 1080;
constexpr int capture_fps         = 60;    // frames per second of a steady live run

// The spin angle a steady 60 frames-per-second run has in the frame nearest to `seconds`, after that
// frame's step: frame n = round(seconds x 60), counted from 0, has angle (n + 1) mod 360.
int steady_spin_angle(double seconds);

// The show time of the frame at `seconds`: the float nearest to it.
float frame_show_time(double seconds);

// Renders one frame of the show, as the live frame loop would, into `target`: clear, then the timeline.
// `spin_angle` is the angle the bars and the dial read in that frame.
void render_frame(sf::RenderTexture& target, ShowAssets& show, float show_time, int spin_angle);
