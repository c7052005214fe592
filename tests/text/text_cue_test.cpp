// The drawing step of one timed line: its window test and the attributes it sets before the draw.

#include "text/text_cue.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cmath>

#include "common/sfml_compat.h"
#include "recording_target.h"
#include "scratch_show.h"

namespace {

const TextCue note_cue{"Note", {118, 124}, {920, -310}, 41, sf::Color(172, 172, 162, 167)};
const TextCue flash_cue{"VOVEV", {25.29, 26.19}, {500, 180}, 241, sf::Color::White};

// A caption text left behind by some other cue, with every attribute a cue owns set to something else. Its font
// has no glyphs: what the cue sets is all that is looked at.
sf::Text caption_left_by_another_cue(const sf::Font& font) {
    sf::Text caption = make_text(font);
    caption.setString("left over");
    caption.setOrigin({-7, 13});
    caption.setPosition({3, 4});
    caption.setCharacterSize(9);
    caption.setFillColor(sf::Color::Blue);
    caption.setScale({0.5f, 0.5f});  // as drawing at twice the show's size leaves it
    caption.setLetterSpacing(1.4f);
    return caption;
}

struct CueCase {
    const char* name;
    const TextCue& cue;
    float show_time;
    bool drawn;
    DrawnLine line;  // what is drawn, when it is
};

const CueCase cue_cases[] = {
    {"inside the window", note_cue, 120.0f, true, {"Note", {40, 850}, 41, sf::Color(172, 172, 162, 167)}},
    {"on the lower bound", note_cue, 118.0f, true, {"Note", {40, 850}, 41, sf::Color(172, 172, 162, 167)}},
    {"on the upper bound", note_cue, 124.0f, true, {"Note", {40, 850}, 41, sf::Color(172, 172, 162, 167)}},
    {"just before", note_cue, std::nextafter(118.0f, 0.0f), false, {}},
    {"just after", note_cue, std::nextafter(124.0f, 200.0f), false, {}},
    {"float 25.29 lies above the decimal 25.29", flash_cue, 25.29f, true, {"VOVEV", {460, 360}, 241, sf::Color::White}},
    {"float nearest 26.19 lies past the decimal 26.19", flash_cue, 26.19f, false, {}},
    {"float below 25.29", flash_cue, std::nextafter(25.29f, 0.0f), false, {}},
};

TEST(DrawTextCue, DrawsOnlyInsideItsWindowWithEveryAttributeOfItsOwn) {
    for (const CueCase& c : cue_cases) {
        RecordingTarget target;
        const sf::Font no_glyphs;
        sf::Text caption = caption_left_by_another_cue(no_glyphs);
        draw_text_cue(target, caption, c.cue, c.show_time);
        if (c.drawn) {
            ASSERT_EQ(target.lines.size(), 1u) << c.name;
            EXPECT_EQ(target.lines[0], c.line) << c.name;
            EXPECT_EQ(caption.getPosition(), sf::Vector2f(960, 540)) << c.name;
            EXPECT_EQ(caption.getScale(), sf::Vector2f(1, 1)) << c.name;
            EXPECT_EQ(caption.getLetterSpacing(), 1.0f) << c.name;
            EXPECT_TRUE(target.all_states_default) << c.name;
        } else {
            EXPECT_TRUE(target.lines.empty()) << c.name;
            EXPECT_EQ(caption.getString().toAnsiString(), "left over") << c.name;  // not touched
        }
    }
}

// Through a view that draws the show at half its size, the glyphs are rendered for the target's pixels only when the
// owner of the target asks for it: the live show and the rehearsal player keep the character sizes loaded before
// their first frame.
TEST(DrawTextCue, RendersGlyphsForTheTargetOnlyWhenAskedTo) {
    sf::RenderTexture target;
    ASSERT_TRUE(resize(target, {960, 540}));
    target.setView(sf::View(sf::FloatRect({0, 0}, {1920, 1080})));
    struct Case {
        GlyphSizing sizing;
        unsigned character_size;
        float scale;
    };
    // Drawn into real pixels, so with a font that has glyphs: SFML 3 will not draw a text whose font has none.
    sf::Font font;
    ASSERT_TRUE(open_font(font, repository_assets() + "/commodore.ttf"));
    for (const Case& c : {Case{GlyphSizing::show, 41, 1.0f}, Case{GlyphSizing::target, 21, 41.0f / 21}}) {
        sf::Text caption = caption_left_by_another_cue(font);
        draw_text_cue(target, caption, {note_cue.text, note_cue.window, note_cue.origin, 41, sf::Color::White}, 120.0f,
                      c.sizing);
        EXPECT_EQ(caption.getCharacterSize(), c.character_size);
        EXPECT_FLOAT_EQ(caption.getScale().x, c.scale);
        EXPECT_FLOAT_EQ(caption.getScale().y, c.scale);
    }
}

TEST(DrawTextCue, AnchorIsTheScreenCentreLessTheOrigin) {
    EXPECT_EQ(cue_anchor(note_cue), sf::Vector2f(40, 850));
    EXPECT_EQ(cue_anchor(flash_cue), sf::Vector2f(460, 360));
}

TEST(DrawTextCues, OverlappingCuesDrawInTableOrder) {
    const std::array<TextCue, 3> cues = {{
        {"under", {1.0, 4.0}, {0, 0}, 10, sf::Color::Red},
        {"later", {5.0, 6.0}, {0, 0}, 10, sf::Color::Red},
        {"over", {4.0, 6.0}, {0, 0}, 10, sf::Color::Green},
    }};
    RecordingTarget target;
    const sf::Font no_glyphs;
    sf::Text caption = make_text(no_glyphs);
    draw_text_cues(target, caption, cues, 4.0f);
    ASSERT_EQ(target.lines.size(), 2u);
    EXPECT_EQ(target.lines[0].text, "under");
    EXPECT_EQ(target.lines[1].text, "over");
    EXPECT_EQ(target.lines[1].colour, sf::Color::Green);  // the second cue does not keep the first one's colour
}

}  // namespace
