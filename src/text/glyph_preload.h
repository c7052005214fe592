#pragma once

#include <SFML/Graphics/Text.hpp>

// Renders every glyph the timed lines of the show will draw, before the show starts, so that no frame stops to
// render glyphs. A font keeps one glyph page per character size and puts each glyph wherever the page has room
// when the glyph is first asked for; asking here in the order the frames would first ask builds the very pages
// the frames would have built. That order is the order in which the cues first show: by the start of their
// windows, then block F before block G and table order, as one frame draws them.
//
// `caption_text` must carry the show's font. It is left holding the last cue's words and size; every cue sets
// all it draws with before it draws.
void preload_show_glyphs(sf::Text& caption_text);
