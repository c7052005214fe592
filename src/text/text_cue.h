#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/Vector2.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>

#include "common/screen.h"
#include "common/sfml_compat.h"
#include "common/time_window.h"

// Every timed line is placed from the screen centre: the text's position goes there and its origin says which
// point of the text lands on it, so the top-left of the line box sits at centre - origin.
constexpr float caption_x = screen_centre_x;  // pixels
constexpr float caption_y = screen_centre_y;

// One timed line of the show: drawn in every frame whose show time lies inside its window.
struct TextCue {
    const char* text;         // plain ASCII
    TimeWindow window;        // seconds of show time, both ends included
    sf::Vector2f origin;      // local point of the text put on the screen centre, pixels
    unsigned character_size;  // pixels
    sf::Color fill_colour;
};

// Top-left corner of the cue's line box on the screen.
inline sf::Vector2f cue_anchor(const TextCue& cue) {
    return {caption_x - cue.origin.x, caption_y - cue.origin.y};
}

// Whose pixels a caption's glyphs are rendered for. The live show and the rehearsal player render them at the
// show's own character sizes, the ones loaded before the first frame, and let the view scale them; a capture drawn
// at another size than the show's renders them at the size they cover there, so its text is as sharp as its shapes.
enum class GlyphSizing { show, target };

// The character size whose glyphs cover as many of the target's pixels as `character_size` covers of the show's:
// `character_size` itself where the target's view maps one unit to one pixel across, as the show's own frames do,
// and for any target that is not a render target.
template <typename Target>
unsigned glyph_size_on(const Target& target, unsigned character_size) {
    if constexpr (std::is_base_of_v<sf::RenderTarget, Target>) {
        const sf::View& view = target.getView();
        const float pixels_per_unit =
            rect_size(view.getViewport()).x * static_cast<float>(target.getSize().x) / view.getSize().x;
        if (pixels_per_unit != 1.0f) {
            return std::max(1u,
                            static_cast<unsigned>(std::lround(static_cast<float>(character_size) * pixels_per_unit)));
        }
    }
    return character_size;
}

// How far the glyphs of `text` advance on one line at `size`, as sf::Text lays them out with no extra spacing.
inline float line_advance(const sf::Font& font, const char* text, unsigned size) {
    float x           = 0;
    char32_t previous = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        const char32_t code = static_cast<unsigned char>(*c);
        x += font.getKerning(previous, code, size) + font.getGlyph(code, size, false).advance;
        previous = code;
    }
    return x;
}

// The letter spacing factor that lays out `text` at `glyph_size` as wide as it is at `character_size`, scaled.
// Hinted advances are whole pixels at each size, so they do not scale exactly and the difference would pile up
// along a line; sf::Text adds the same space after every glyph, a third of a space's width per step of the factor.
inline float letter_spacing_to_match(const sf::Font& font, const char* text, unsigned character_size,
                                     unsigned glyph_size) {
    const std::size_t glyphs = std::char_traits<char>::length(text);
    const float space        = font.getGlyph(' ', glyph_size, false).advance;
    if (glyphs == 0 || space <= 0) {
        return 1;
    }
    const float scale = static_cast<float>(glyph_size) / static_cast<float>(character_size);
    const float extra = (line_advance(font, text, character_size) * scale - line_advance(font, text, glyph_size)) /
                        static_cast<float>(glyphs);
    return 1 + 3 * extra / space;
}

// Draws one cue through the shared caption text if `show_time` lies in its window. All five attributes a cue
// owns are set before the draw, so nothing left over from an earlier cue shows. `Target` is anything with
// draw(const sf::Drawable&, const sf::RenderStates&), in the show an sf::RenderTarget.
//
// With `sizing` target, through a view that draws the show larger or smaller than its own 1920 x 1080, the glyphs
// are rendered at the size they cover on the target (the character size scaled) and the text is scaled back by as
// much, so that the line stays where it stands in the show and its letters are as sharp as the target allows. The
// scale and the letter spacing are set for every cue, so a target of the show's own size after another gets
// neither back.
template <typename Target>
void draw_text_cue(Target& target, sf::Text& caption_text, const TextCue& cue, float show_time,
                   GlyphSizing sizing = GlyphSizing::show) {
    if (!cue.window.contains(show_time)) {
        return;
    }
    const unsigned glyph_size =
        sizing == GlyphSizing::target ? glyph_size_on(target, cue.character_size) : cue.character_size;
    const float glyph_scale = static_cast<float>(glyph_size) / static_cast<float>(cue.character_size);
    caption_text.setString(cue.text);
    caption_text.setOrigin({cue.origin.x * glyph_scale, cue.origin.y * glyph_scale});
    caption_text.setPosition({caption_x, caption_y});
    caption_text.setCharacterSize(glyph_size);
    caption_text.setScale({1 / glyph_scale, 1 / glyph_scale});
    const sf::Font* font = font_of(caption_text);
    caption_text.setLetterSpacing(glyph_size == cue.character_size || font == nullptr
                                      ? 1.0f
                                      : letter_spacing_to_match(*font, cue.text, cue.character_size, glyph_size));
    caption_text.setFillColor(cue.fill_colour);
    target.draw(caption_text, sf::RenderStates::Default);
}

// Runs every cue of a table, in table order: where windows overlap, a later cue lies on top.
template <typename Target, std::size_t N>
void draw_text_cues(Target& target, sf::Text& caption_text, const std::array<TextCue, N>& cues, float show_time,
                    GlyphSizing sizing = GlyphSizing::show) {
    for (const TextCue& cue : cues) {
        draw_text_cue(target, caption_text, cue, show_time, sizing);
    }
}
