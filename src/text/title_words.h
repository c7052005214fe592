#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include "text/text_cue.h"

// Block F: the two title lines and the beat words.
void draw_title_and_beat_words(sf::RenderTarget& target, sf::Text& caption_text, float show_time,
                               GlyphSizing sizing = GlyphSizing::show);
