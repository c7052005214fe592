/*
 * Checks the sprite schedule three ways: which cues draw at a moment and at what alpha, what
 * drawing the schedule into an offscreen 1920x1080 target leaves in its pixels, and which sprites
 * get a scale set whenever their cue runs. drawn_at walks sprite_cues in order and keeps a cue
 * only when sprite_cue_runs holds and timed_sprite_frame says it is drawn. It names the sprite
 * through the member-pointer table schedule_sprites. The draw tests give a PictureCatalogue
 * solid-colour textures through member pointers before calling draw_sprite_schedule, so the pixel
 * checks come down to colours and edges.
 */
#include "sprites/sprite_schedule.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/sfml_compat.h"

namespace {

using P          = PictureCatalogue;
using SpriteName = std::pair<sf::Sprite P::*, const char*>;

// The sprites the schedule draws, by name, so that a failure reads as picture names.
const SpriteName schedule_sprites[] = {
    {&P::sprite_background1, "background1"},
    {&P::sprite_morse_code, "morse_code"},
    {&P::sprite_karate_01, "karate_01"},
    {&P::sprite_karate_02, "karate_02"},
    {&P::sprite_karate_03, "karate_03"},
    {&P::sprite_karate_04, "karate_04"},
    {&P::sprite_qbx_4, "qbx_4"},
    {&P::sprite_qbx_kurczak, "QBX_kurczak"},
    {&P::sprite_qbx_9, "qbx_9"},
    {&P::sprite_qbx_3, "qbx_3"},
    {&P::sprite_qbx_5, "qbx_5"},
    {&P::sprite_qbx_6, "qbx_6"},
    {&P::sprite_qbx_7, "qbx_7"},
    {&P::sprite_qbx_2, "qbx_2"},
    {&P::sprite_qbx_8, "qbx_8"},
    {&P::sprite_qbx_pwml, "qbx_PWML"},
    {&P::sprite_qbx_1, "qbx_1"},
    {&P::sprite_qbx_bramblet, "QBX_bramblet"},
    {&P::sprite_qbx_beatbitch, "QBX_beatbitch"},
    {&P::sprite_vortan_19, "vortan_19"},
    {&P::sprite_vortan_20, "vortan_20"},
    {&P::sprite_gizmo, "gizmo"},
    {&P::sprite_dance_tree, "dance_tree"},
};

// Finds the name by comparing member pointers one by one; a sprite missing from the table yields a
// phrase that shows up in the failing comparison instead of an error.
std::string sprite_name(sf::Sprite P::*sprite) {
    for (const SpriteName& entry : schedule_sprites) {
        if (entry.first == sprite) {
            return entry.second;
        }
    }
    return "a sprite the schedule should not draw";
}

// "name alpha" for every cue that draws at `show_time`, in draw order.
std::vector<std::string> drawn_at(float show_time) {
    std::vector<std::string> drawn;
    // sprite_cues is walked in its own order, so the strings come out in draw order and the
    // expected lists check order as well as content.
    for (const SpriteCue& cue : sprite_cues) {
        if (!sprite_cue_runs(cue, show_time)) {
            continue;
        }
        // Both filters are needed: a cue can stop running while its timing would still draw, as
        // the background does one float after 111 s.
        const SpriteFrame frame = timed_sprite_frame(cue.timing, show_time);
        if (frame.drawn) {
            drawn.push_back(sprite_name(cue.sprite) + " " + std::to_string(frame.alpha));
        }
    }
    return drawn;
}

struct SpanCase {
    const char* what;
    float show_time;
    std::vector<std::string> drawn;
};

// Nine significant digits tell a float from its neighbours, so a case at just_above(111.0f) prints
// as 111.000008 rather than 111.
std::ostream& operator<<(std::ostream& out, const SpanCase& c) {
    return out << c.what << " at " << std::setprecision(9) << c.show_time;
}

class SpriteScheduleSpanTest : public testing::TestWithParam<SpanCase> {};

TEST_P(SpriteScheduleSpanTest, DrawsTheCuesOfThatMomentInOrder) {
    EXPECT_EQ(drawn_at(GetParam().show_time), GetParam().drawn);
}

// At 111 the next float up is about 111.0000076, one step of 2^-17; the bound of 1000 only has to
// exceed every show time used.
float just_above(float t) {
    return std::nextafter(t, 1000.0f);
}
float just_below(float t) {
    return std::nextafter(t, 0.0f);
}

// Each window is closed at both ends: the closing picture is still drawn at 165 with alpha 0 and
// gone one float later, and the instants between cues draw nothing.
INSTANTIATE_TEST_SUITE_P(
    Show, SpriteScheduleSpanTest,
    testing::Values(SpanCase{"nothing before the first small picture", just_below(21.0f), {}},
                    SpanCase{"the first small picture holding", 21.75f, {"qbx_4 255"}},
                    SpanCase{"the typical frame", 30.0f, {"background1 255", "qbx_3 255"}},
                    SpanCase{"karate frames and figure stacked",
                             62.5f,
                             {"background1 255", "karate_01 255", "karate_02 255", "karate_03 255", "karate_04 255",
                              "gizmo 255"}},
                    SpanCase{"the background's last instant", 111.0f, {"background1 127", "dance_tree 255"}},
                    SpanCase{"the background cut off by its guard", just_above(111.0f), {"dance_tree 255"}},
                    SpanCase{"the gap after the tree", 135.25f, {}},
                    SpanCase{"the right picture's last instant", 142.5f, {"vortan_20 0"}},
                    SpanCase{"the gap before the closing picture", 142.75f, {}},
                    SpanCase{"the closing picture opening", 143.0f, {"morse_code 0"}},
                    SpanCase{"the closing picture in full", 145.0f, {"morse_code 255"}},
                    SpanCase{"the closing picture's last instant", 165.0f, {"morse_code 0"}},
                    SpanCase{"nothing after the closing picture", just_above(165.0f), {}}));

// Drawing the schedule into an offscreen target, with plain-coloured pictures of the show's sizes.
class SpriteScheduleDrawTest : public testing::Test {
protected:
    // A target that cannot be sized stops the test here rather than failing every pixel check.
    void SetUp() override { ASSERT_TRUE(resize(target, {1920, 1080})); }

    // Gives `sprite` a plain picture of `width` x `height` with its catalogue origin.
    void picture(sf::Texture P::*texture, sf::Sprite P::*sprite, unsigned width, unsigned height, sf::Color colour,
                 sf::Vector2f origin) {
        // Passing true to setTexture resets the texture rect, so the sprite takes the size of the
        // new image.
        sf::Image image;
        resize(image, {width, height}, colour);
        ASSERT_TRUE((pictures.*texture).loadFromImage(image));
        (pictures.*sprite).setTexture(pictures.*texture, true);
        (pictures.*sprite).setOrigin(origin);
    }

    sf::Image draw(float show_time) {
        // Black between draws makes any pixel no sprite covers compare equal to sf::Color::Black;
        // display must come before the texture is read back.
        target.clear(sf::Color::Black);
        draw_sprite_schedule(target, pictures, show_time, PictureCopy::allowed);
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
    PictureCatalogue pictures;
};

const sf::Color orange{200, 100, 50};

TEST_F(SpriteScheduleDrawTest, PlacesAFadingGlidingPictureByItsOrigin) {
    picture(&P::texture_qbx_4, &P::sprite_qbx_4, 720, 568, orange, {360, 284});
    // At 21.25 the origin stands on (510, 902), so the top-left corner is at (150, 618), at alpha 127.
    const sf::Image frame  = draw(21.25f);
    // At 21.25 the fade-in is half done, so the alpha is 127 and on black each channel is about
    // colour x 127 / 255: 99, 49 and 24 for orange, with 1 of slack for the blend's rounding. The
    // picture spans columns 150 to 869, and its bottom at 618 + 568 = 1186 lies past row 1079, so
    // that row is still inside.
    const sf::Color inside = pixel_at(frame, 150, 618);
    EXPECT_NEAR(inside.r, 200 * 127 / 255, 1);
    EXPECT_NEAR(inside.g, 100 * 127 / 255, 1);
    EXPECT_NEAR(inside.b, 50 * 127 / 255, 1);
    EXPECT_EQ(pixel_at(frame, 149, 618), sf::Color::Black);
    EXPECT_EQ(pixel_at(frame, 150, 617), sf::Color::Black);
    EXPECT_EQ(pixel_at(frame, 869, 1079), inside);
    EXPECT_EQ(pixel_at(frame, 870, 1079), sf::Color::Black);
}

TEST_F(SpriteScheduleDrawTest, LeavesAPictureOutsideItsWindowUntouched) {
    picture(&P::texture_qbx_4, &P::sprite_qbx_4, 720, 568, orange, {360, 284});
    const sf::Color set_up_colour{11, 11, 11, 200};
    pictures.sprite_qbx_4.setColor(set_up_colour);
    pictures.sprite_qbx_4.setPosition({1, 2});
    // One float after the small picture's window closes, so the schedule must neither draw it nor
    // reset the colour and position set above.
    const sf::Image frame = draw(just_above(22.5f));
    EXPECT_EQ(pictures.sprite_qbx_4.getColor(), set_up_colour);
    EXPECT_EQ(pictures.sprite_qbx_4.getPosition(), sf::Vector2f(1, 2));
    EXPECT_EQ(pixel_at(frame, 150, 700), sf::Color::Black);
}

TEST_F(SpriteScheduleDrawTest, LaterCuesLieOnTop) {
    const sf::Color background_colour{10, 20, 30};
    const sf::Color karate_colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    const sf::Color figure_colour{255, 0, 255};
    picture(&P::texture_background1, &P::sprite_background1, 1920, 2261, background_colour, {960, 1130.5f});
    picture(&P::texture_karate_01, &P::sprite_karate_01, 400, 300, karate_colours[0], {0, 0});
    picture(&P::texture_karate_02, &P::sprite_karate_02, 400, 300, karate_colours[1], {0, 0});
    picture(&P::texture_karate_03, &P::sprite_karate_03, 400, 300, karate_colours[2], {0, 0});
    picture(&P::texture_karate_04, &P::sprite_karate_04, 400, 300, karate_colours[3], {0, 0});
    picture(&P::texture_gizmo, &P::sprite_gizmo, 494, 470, figure_colour, {247, 235});
    // The schedule's pre-scale puts this back to 1 while the background's cue runs, as the
    // pre-scale cases show; at 62.5 the background's centre sits near y = 977, so 1920 x 2261
    // covers the whole frame.
    pictures.sprite_background1.setScale({5.5f, 5.5f});

    const sf::Image frame = draw(62.5f);
    EXPECT_EQ(pixel_at(frame, 100, 100), background_colour);
    // The karate pictures are doubled from (600, 280) to (1400, 880); the last frame lies on top.
    EXPECT_EQ(pixel_at(frame, 1399, 879), karate_colours[3]);
    EXPECT_EQ(pixel_at(frame, 1400, 880), background_colour);
    // The figure, at a fifth of its size around (916, 700), lies on the karate pictures.
    EXPECT_EQ(pixel_at(frame, 916, 700), figure_colour);
    // The pre-scale makes the figure 0.2 of its size, so 494 x 470 becomes about 99 x 94 around
    // (916, 700), rows 653 to 747; row 760 falls below it, onto the top karate frame.
    EXPECT_EQ(pixel_at(frame, 916, 760), karate_colours[3]);
}

struct ScaleCase {
    const char* what;
    float show_time;
    sf::Sprite P::*sprite;
    float scale_before;
    float scale_after;
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c) {
    return out << c.what << " at " << std::setprecision(9) << c.show_time;
}

class SpriteSchedulePreScaleTest : public testing::TestWithParam<ScaleCase> {};

// The pre-scale is set in every frame its cue runs, whether or not the picture's own window is open.
TEST_P(SpriteSchedulePreScaleTest, SetsTheScaleWheneverTheCueRuns) {
    // A 16x16 target and sprites without textures suffice, since only the scale is read back;
    // wherever a pre-scale is expected scale_before differs from scale_after, so an untouched
    // sprite fails.
    const ScaleCase& c = GetParam();
    sf::RenderTexture target;
    ASSERT_TRUE(resize(target, {16, 16}));
    PictureCatalogue pictures;
    (pictures.*c.sprite).setScale({c.scale_before, c.scale_before});
    draw_sprite_schedule(target, pictures, c.show_time, PictureCopy::allowed);
    EXPECT_EQ((pictures.*c.sprite).getScale(), sf::Vector2f(c.scale_after, c.scale_after));
}

INSTANTIATE_TEST_SUITE_P(
    Show, SpriteSchedulePreScaleTest,
    testing::Values(ScaleCase{"background inside its guard", 10.0f, &P::sprite_background1, 5.5f, 1.0f},
                    ScaleCase{"background after its guard", just_above(111.0f), &P::sprite_background1, 5.5f, 5.5f},
                    ScaleCase{"first karate frame", 10.0f, &P::sprite_karate_01, 1.0f, 2.0f},
                    ScaleCase{"last karate frame", 170.0f, &P::sprite_karate_04, 1.0f, 2.0f},
                    ScaleCase{"left picture", 10.0f, &P::sprite_vortan_19, 1.0f, 0.5f},
                    ScaleCase{"right picture", 10.0f, &P::sprite_vortan_20, 1.0f, 0.5f},
                    ScaleCase{"figure", 10.0f, &P::sprite_gizmo, 0.3f, 0.2f},
                    ScaleCase{"tree", 10.0f, &P::sprite_dance_tree, 3.0f, 1.0f},
                    ScaleCase{"a small picture keeps its own", 21.75f, &P::sprite_qbx_4, 1.5f, 1.5f},
                    ScaleCase{"the closing picture keeps its own", 150.0f, &P::sprite_morse_code, 1.5f, 1.5f}));

}  // namespace
