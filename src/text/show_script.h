#pragma once

#include <array>

#include "text/text_cue.h"

// Every line the show puts on screen, as timed cues in draw order. The words themselves stand together in
// show_script.cpp, so they read as the show's script.

// Block F: the two title lines, then the flashes of the two title words on the beat.
extern const std::array<TextCue, 25> title_and_beat_cues;

// Block G: the lines over the tree, the two years, the end credits and the closing line.
extern const std::array<TextCue, 23> end_credit_cues;
