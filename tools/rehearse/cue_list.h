#pragma once

#include <string>
#include <vector>

// What draws in a frame at `show_time`, block by block in drawing order, one entry each under its block's letter in
// the timeline, read from the tables the show draws from: "A: sprite_qbx_3 (fade-in)", "B: scene 4 demo_commodore",
// "D: sweep bars", "E: dial, 6 copies", "F: VOVEV", "G: Write demos, have fun.".
std::vector<std::string> cues_drawing_at(float show_time);
