// The show font as SFML sees it: it loads, every printable character draws the pixels of its source
// bitmap, and every line of the show stays on the 1920 x 1080 screen from its anchor.
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <algorithm>

#include "glyph_bitmaps.h"

namespace {

const std::string font_path = std::string(IGNITE_SOURCE_DIR) + "/filez/commodore.ttf";
const std::string bitmaps_path = std::string(IGNITE_SOURCE_DIR) + "/assets/font/glyphs.txt";

// At 64 pixels per em a grid cell of the font (224 of 2048 units) is exactly 7 screen pixels.
constexpr unsigned sample_size = 64;
constexpr int cell = 7;
constexpr int pen_x = 16;  // where the sample text starts; its baseline is at y = 64

class ShowFont : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        font = new sf::Font;
        loaded = font->loadFromFile(font_path);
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
bool ShowFont::loaded = false;

TEST_F(ShowFont, EveryPrintableCharacterDrawsItsBitmap) {
    const auto bitmaps = read_glyph_bitmaps(bitmaps_path);
    sf::RenderTexture canvas;
    ASSERT_TRUE(canvas.create(96, 96));
    sf::Text text("", *font, sample_size);
    text.setPosition(pen_x, 0);
    for (int code = 32; code <= 126; ++code) {
        SCOPED_TRACE("character " + std::to_string(code) + " '" + static_cast<char>(code) + "'");
        ASSERT_EQ(bitmaps.count(code), 1u);
        text.setString(sf::String(static_cast<sf::Uint32>(code)));
        canvas.clear(sf::Color::Black);
        canvas.draw(text);
        canvas.display();
        const sf::Image image = canvas.getTexture().copyToImage();
        const GlyphBitmap& rows = bitmaps.at(code);
        for (int r = 0; r < 8; ++r) {
            std::string drawn;
            for (int c = 0; c < 8; ++c) {
                // Sample the middle of the cell; grid row 7 is the one just below the baseline.
                const int x = pen_x + c * cell + cell / 2;
                const int y = static_cast<int>(sample_size) - (7 - r) * cell + cell / 2;
                drawn += image.getPixel(x, y).r > 127 ? '#' : '.';
            }
            EXPECT_EQ(drawn, rows[r]) << "row " << r;
        }
        // The letter gap: nothing of the glyph reaches past its 8-cell advance.
        EXPECT_FLOAT_EQ(text.findCharacterPos(1).x - text.findCharacterPos(0).x, 8 * cell);
    }
}

TEST_F(ShowFont, MissingCharactersFallBackToABoxNotToNothing) {
    // A character outside the font must not pass for a real one: the fallback glyph has ink.
    const sf::Glyph& fallback = font->getGlyph(0x263A, sample_size, false);
    EXPECT_GT(fallback.bounds.width, 0);
    for (int code = 33; code <= 126; ++code) {
        const sf::Glyph& glyph = font->getGlyph(static_cast<sf::Uint32>(code), sample_size, false);
        EXPECT_NE(glyph.textureRect, fallback.textureRect) << "character " << code;
    }
}

struct ShowLine {
    const char* text;
    float origin_x, origin_y;
    unsigned size;
};

// Every line the show draws, with the origin and size of its cue; the anchor (top-left of the line box)
// lands at (960 - origin x, 540 - origin y).
const ShowLine show_lines[] = {
    {"Vortan of QBX presents", -110, -380, 41},
    {"Halcyon 2020 Vovev Demo", 810, -380, 41},
    {"VOVEV", 500, 180, 241},
    {"IGNITION", 800, 180, 241},
    {"1988", 410, -210, 41},
    {"2020", -310, -210, 41},
    {"After over 30 years ...", 510, 410, 41},
    {"Code, Music, Graphics - again:", 610, 310, 41},
    {" Vortan / Quiet Badgers Ltd.", 710, 210, 41},
    {"Note: some music notes taken from", 920, -310, 41},
    {"Quiet Badgers Ltd. is thankful for watching this demo", 900, 520, 21},
    {"A special N0CALL radio station will be active, during the Halcyon 2020 event", 900, 360, 21},
    {"and 7 days after at 145, 000 MHz, for each amateur radio Free Q.B.X. QSL Card", 900, 320, 21},
    {"If you want to support our QBX Museum (shown on the demo) and maybe even send us old computers,", 900, 280,
     21},
    {"DirectX was not used in the demo, we've built a whole museum, we have repaired all machines.", 900, -240, 21},
    {"I wrote all 3D routines from scratch and i had a lot of fun with SFML.", 900, -280, 21},
    {"Write demos, have fun.", 900, -360, 21},
    {"Vortan / N0CALL", 900, -400, 21},
    {"Quiet Badgers Ltd.", 280, 140, 41},
    {"Ignition Vovev 2020", 360, 70, 41},
    {"over 40 full disc Amiga productions 1992 - 1999", 810, -20, 41},
    {"Hello world", 0, 0, 24},
};

TEST_F(ShowFont, EveryShowLineFitsTheScreenFromItsAnchor) {
    for (const ShowLine& line : show_lines) {
        SCOPED_TRACE(line.text);
        const sf::Text text(line.text, *font, line.size);
        const float anchor_x = 960 - line.origin_x;
        const float anchor_y = 540 - line.origin_y;
        const sf::FloatRect ink = text.getLocalBounds();
        const float pen_end = text.findCharacterPos(std::string(line.text).size()).x;
        EXPECT_LE(anchor_x + std::max(pen_end, ink.left + ink.width), 1920.0f);
        EXPECT_GE(anchor_x + ink.left, 0.0f);
        EXPECT_GE(anchor_y + ink.top, 0.0f);
        EXPECT_LE(anchor_y + ink.top + ink.height, 1080.0f);
    }
}

}  // namespace
