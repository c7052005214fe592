// The first beat word as the show draws it: a frame captured through the show's own start-up and timeline.

#include <gtest/gtest.h>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Text.hpp>

#include <algorithm>
#include <string>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "scratch_show.h"

namespace {

// Where the ink of "VOVEV" lies when its line box has its top-left at (460, 360), at size 241, in the
// show font.
sf::IntRect first_word_ink(const sf::Font& font) {
    sf::Text word = make_text(font, "VOVEV", 241);
    word.setPosition({460, 360});
    const sf::FloatRect ink = word.getGlobalBounds();
    return {sf::Vector2i(rect_position(ink)), sf::Vector2i(rect_size(ink))};
}

struct Lit {
    int count      = 0;
    int not_grey   = 0;  // lit pixels whose red, green and blue differ: not white text on black
    int full_white = 0;
    int outside    = 0;  // lit pixels outside the expected ink, grown by one pixel
    int left = 1920, top = 1080, right = -1, bottom = -1;
};

Lit lit_pixels(const sf::Image& frame, const sf::IntRect& ink) {
    const sf::IntRect grown(rect_position(ink) - sf::Vector2i(1, 1), rect_size(ink) + sf::Vector2i(2, 2));
    Lit lit;
    for (int y = 0; y < 1080; ++y) {
        for (int x = 0; x < 1920; ++x) {
            const sf::Color c = pixel_at(frame, x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) {
                continue;
            }
            ++lit.count;
            lit.not_grey += c.r != c.g || c.g != c.b;
            lit.full_white += c == sf::Color::White;
            lit.outside += !grown.contains({x, y});
            lit.left   = std::min(lit.left, x);
            lit.top    = std::min(lit.top, y);
            lit.right  = std::max(lit.right, x + 1);
            lit.bottom = std::max(lit.bottom, y + 1);
        }
    }
    return lit;
}

struct FrameCase {
    const char* at;  // seconds of show time
    bool word;       // "VOVEV" is on screen
};

const FrameCase frame_cases[] = {
    {"1.39", false},
    {"1.41", true},
};

TEST(FirstBeatWord, ShowsInWhiteInsideItsBoxAndNotBefore) {
    ScratchShow show;
    sf::Font font;
    ASSERT_TRUE(open_font(font, show.assets_dir() + "/commodore.ttf"));
    const sf::IntRect ink = first_word_ink(font);
    ASSERT_GE(rect_position(ink).x, 460);  // the ink lies inside the line box at the anchor
    ASSERT_GE(rect_position(ink).y, 360);

    for (const FrameCase& c : frame_cases) {
        const std::string out = std::string("frame-") + c.at + ".png";
        const ProgramResult result =
            run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", c.at, "--out", out}, show.dir(), 60);
        ASSERT_EQ(result.exit_status, 0) << c.at << ": " << result.out;
        sf::Image frame;
        ASSERT_TRUE(frame.loadFromFile(show.dir() + "/" + out)) << c.at;
        ASSERT_EQ(frame.getSize(), sf::Vector2u(1920, 1080)) << c.at;

        const Lit lit = lit_pixels(frame, ink);
        if (!c.word) {
            EXPECT_EQ(lit.count, 0) << c.at;
            continue;
        }
        EXPECT_EQ(lit.outside, 0) << c.at;
        EXPECT_EQ(lit.not_grey, 0) << c.at;
        EXPECT_GT(lit.full_white, lit.count / 2) << c.at;
        // The whole word is there: its lit pixels reach every edge of the ink.
        EXPECT_NEAR(lit.left, rect_position(ink).x, 2) << c.at;
        EXPECT_NEAR(lit.top, rect_position(ink).y, 2) << c.at;
        EXPECT_NEAR(lit.right, rect_position(ink).x + rect_size(ink).x, 2) << c.at;
        EXPECT_NEAR(lit.bottom, rect_position(ink).y + rect_size(ink).y, 2) << c.at;
    }
}

}  // namespace
