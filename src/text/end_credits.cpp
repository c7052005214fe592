/*
 * Draws block G's timed lines for one frame, then runs the radio-call trigger. The caller owns
 * `cq_played`, which keeps the call to one start per run.
 */
#include "text/end_credits.h"

#include "text/show_script.h"
#include "text/text_cue.h"

void run_cq_trigger(float show_time, bool& cq_played, const std::function<void()>& play_cq) {
    if (cq_starts_now(cq_played, show_time)) {
        // Set before the call starts, so later frames still inside the window see it as played.
        cq_played = true;
        play_cq();
    }
}

void draw_end_credits(sf::RenderTarget& target, sf::Text& caption_text, float show_time, bool& cq_played,
                      const std::function<void()>& play_cq, GlyphSizing sizing) {
    draw_text_cues(target, caption_text, end_credit_cues, show_time, sizing);
    run_cq_trigger(show_time, cq_played, play_cq);
}
