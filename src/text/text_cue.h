#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <array>
#include <cstddef>

#include "common/screen.h"
#include "common/time_window.h"

// Every timed line is placed from the screen centre: the text's position goes there and its origin says which
// point of the text lands on it, so the top-left of the line box sits at centre - origin.
constexpr float caption_x = screen_centre_x;  // pixels
constexpr float caption_y = screen_centre_y;

// One timed line of the show: drawn in every frame whose show time lies inside its window.
struct TextCue {
    const char* text;          // plain ASCII
    TimeWindow window;         // seconds of show time, both ends included
    sf::Vector2f origin;       // local point of the text put on the screen centre, pixels
    unsigned character_size;   // pixels
    sf::Color fill_colour;
};

// Top-left corner of the cue's line box on the screen.
inline sf::Vector2f cue_anchor(const TextCue& cue) { return {caption_x - cue.origin.x, caption_y - cue.origin.y}; }

// Draws one cue through the shared caption text if `show_time` lies in its window. All five attributes a cue
// owns are set before the draw, so nothing left over from an earlier cue shows. `Target` is anything with
// draw(const sf::Drawable&, const sf::RenderStates&), in the show an sf::RenderTarget.
template <typename Target>
void draw_text_cue(Target& target, sf::Text& caption_text, const TextCue& cue, float show_time) {
    if (!cue.window.contains(show_time)) {
        return;
    }
    caption_text.setString(cue.text);
    caption_text.setOrigin(cue.origin.x, cue.origin.y);
    caption_text.setPosition(caption_x, caption_y);
    caption_text.setCharacterSize(cue.character_size);
    caption_text.setFillColor(cue.fill_colour);
    target.draw(caption_text, sf::RenderStates::Default);
}

// Runs every cue of a table, in table order: where windows overlap, a later cue lies on top.
template <typename Target, std::size_t N>
void draw_text_cues(Target& target, sf::Text& caption_text, const std::array<TextCue, N>& cues, float show_time) {
    for (const TextCue& cue : cues) {
        draw_text_cue(target, caption_text, cue, show_time);
    }
}
