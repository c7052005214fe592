// The show font as SFML sees it: it loads, every printable character draws the pixels of its source
// bitmap, and every line of the show stays on the 1920 x 1080 screen from its anchor.
#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <algorithm>

#include "common/sfml_compat.h"
#include "glyph_bitmaps.h"
#include "text/show_script.h"

namespace {

const std::string font_path    = std::string(IGNITE_SOURCE_DIR) + "/filez/commodore.ttf";
const std::string bitmaps_path = std::string(IGNITE_SOURCE_DIR) + "/assets/font/glyphs.txt";

// At 64 pixels per em a grid cell of the font (224 of 2048 units) is exactly 7 screen pixels.
constexpr unsigned sample_size = 64;
constexpr int cell             = 7;
constexpr int pen_x            = 16;  // where the sample text starts; its baseline is at y = 64

class ShowFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font   = new sf::Font;
        loaded = open_font(*font, font_path);
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(loaded) << font_path; }

    static sf::Font* font;
    static bool loaded;
};

sf::Font* ShowFont::font = nullptr;
bool ShowFont::loaded    = false;

TEST_F(ShowFont, EveryPrintableCharacterDrawsItsBitmap) {
    const auto bitmaps = read_glyph_bitmaps(bitmaps_path);
    sf::RenderTexture canvas;
    ASSERT_TRUE(resize(canvas, {96, 96}));
    sf::Text text = make_text(*font, "", sample_size);
    text.setPosition({pen_x, 0});
    for (int code = 32; code <= 126; ++code) {
        SCOPED_TRACE("character " + std::to_string(code) + " '" + static_cast<char>(code) + "'");
        ASSERT_EQ(bitmaps.count(code), 1u);
        text.setString(sf::String(static_cast<char32_t>(code)));
        canvas.clear(sf::Color::Black);
        canvas.draw(text);
        canvas.display();
        const sf::Image image   = canvas.getTexture().copyToImage();
        const GlyphBitmap& rows = bitmaps.at(code);
        for (int r = 0; r < 8; ++r) {
            std::string drawn;
            for (int c = 0; c < 8; ++c) {
                // Sample the middle of the cell; grid row 7 is the one just below the baseline.
                const int x = pen_x + c * cell + cell / 2;
                const int y = static_cast<int>(sample_size) - (7 - r) * cell + cell / 2;
                drawn += pixel_at(image, x, y).r > 127 ? '#' : '.';
            }
            EXPECT_EQ(drawn, rows[r]) << "row " << r;
        }
        // The letter gap: nothing of the glyph reaches past its 8-cell advance.
        EXPECT_FLOAT_EQ(character_position(text, 1).x - character_position(text, 0).x, 8 * cell);
    }
}

TEST_F(ShowFont, MissingCharactersFallBackToABoxNotToNothing) {
    // A character outside the font must not pass for a real one: the fallback glyph has ink.
    const sf::Glyph& fallback = font->getGlyph(0x263A, sample_size, false);
    EXPECT_GT(rect_size(fallback.bounds).x, 0);
    for (int code = 33; code <= 126; ++code) {
        const sf::Glyph& glyph = font->getGlyph(static_cast<char32_t>(code), sample_size, false);
        EXPECT_NE(glyph.textureRect, fallback.textureRect) << "character " << code;
    }
}

// Every line the show draws, from its script: the line box's top-left lands on the cue's anchor.
template <std::size_t N>
void expect_lines_fit_the_screen(const sf::Font& font, const std::array<TextCue, N>& cues) {
    for (const TextCue& cue : cues) {
        SCOPED_TRACE(cue.text);
        const sf::Text text        = make_text(font, cue.text, cue.character_size);
        const sf::Vector2f anchor  = cue_anchor(cue);
        const sf::Vector2f ink     = rect_position(text.getLocalBounds());
        const sf::Vector2f ink_end = ink + rect_size(text.getLocalBounds());
        const float pen_end        = character_position(text, std::string(cue.text).size()).x;
        EXPECT_LE(anchor.x + std::max(pen_end, ink_end.x), 1920.0f);
        EXPECT_GE(anchor.x + ink.x, 0.0f);
        EXPECT_GE(anchor.y + ink.y, 0.0f);
        EXPECT_LE(anchor.y + ink_end.y, 1080.0f);
    }
}

TEST_F(ShowFont, EveryShowLineFitsTheScreenFromItsAnchor) {
    expect_lines_fit_the_screen(*font, title_and_beat_cues);
    expect_lines_fit_the_screen(*font, end_credit_cues);
}

}  // namespace
