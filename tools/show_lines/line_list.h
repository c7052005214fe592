#pragma once

#include <string>
#include <vector>

#include "text/text_cue.h"

// The list of the show's lines as JSON, one object per line of the show, each on a row of its own:
//
//   [
//     {"text": "...", "from": S, "to": S, "anchor": [X, Y], "size": PX, "colour": [R, G, B, A]},
//     ...
//   ]
//
// "from" and "to" bound the line's window in show seconds, "anchor" is the top-left of its line box on the
// 1920 x 1080 screen. Numbers are the shortest figures that read back as the same double, so "25.29" stays
// "25.29" and a whole number has no ".0".
std::string line_list_json(const std::vector<TextCue>& cues);
