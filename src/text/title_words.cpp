/*
 * Draws each block F cue whose window holds `show_time`, in table order, so later cues lie on top.
 */
#include "text/title_words.h"

#include "text/show_script.h"
#include "text/text_cue.h"

void draw_title_and_beat_words(sf::RenderTarget& target, sf::Text& caption_text, float show_time, GlyphSizing sizing) {
    draw_text_cues(target, caption_text, title_and_beat_cues, show_time, sizing);
}
