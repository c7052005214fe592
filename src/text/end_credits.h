#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <functional>

#include "common/end_shift.h"
#include "common/time_window.h"
#include "text/text_cue.h"

// The radio call starts once, in the first frame of this window: the frame the end credits begin.
constexpr TimeWindow cq_window{143 - end_shift, 152 - end_shift};  // seconds of show time

// Whether this frame starts the radio call: only when it has not been started yet and `show_time` lies in
// the call's window. A run whose frames all miss the window never plays it.
inline bool cq_starts_now(bool cq_played, float show_time) {
    return !cq_played && cq_window.contains(show_time);
}

// The radio-call trigger: marks the call as played, then starts it through `play_cq`.
void run_cq_trigger(float show_time, bool& cq_played, const std::function<void()>& play_cq);

// Block G: the later lines and the end credits, then the one-shot start of the radio call.
void draw_end_credits(sf::RenderTarget& target, sf::Text& caption_text, float show_time, bool& cq_played,
                      const std::function<void()>& play_cq, GlyphSizing sizing = GlyphSizing::show);
