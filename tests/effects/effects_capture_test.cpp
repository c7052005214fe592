// Whole frames of the show, rendered by ignite-capture through the real start-up and timeline, read back
// pixel by pixel. The dial picture is swapped for a flat green one of the same size where the test must
// tell the dial from everything else.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "pixel_check.h"
#include "scratch_show.h"

namespace {

const sf::Color black(0, 0, 0);
const sf::Color green(0, 255, 0);
constexpr double capture_timeout = 120;  // seconds

// The decimal that ignite-capture reads back as exactly this float.
std::string exact_decimal(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(seconds));
    return text;
}

class EffectsCapture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(repository_assets() + "/spectrum.png"))
            << "the show's assets are not in " << repository_assets();
    }

    // Replaces the dial picture with a flat green picture of the same size.
    void use_flat_dial_picture() {
        show.remove_asset("spectrum.png");
        sf::Image flat;
        resize(flat, {800, 554}, green);
        ASSERT_TRUE(flat.saveToFile(show.dir() + "/filez/spectrum.png"));
    }

    // The frame of the show at `seconds`, with the bars and the dial reading `angle`.
    sf::Image frame(const std::string& seconds, int angle) {
        const std::string out = show.dir() + "/frame.png";
        std::filesystem::remove(out);
        const ProgramResult result = run_program(
            {IGNITE_CAPTURE_BINARY, "frame", "--at", seconds, "--angle", std::to_string(angle), "--out", out},
            show.dir(), capture_timeout);
        sf::Image image;
        EXPECT_FALSE(result.timed_out) << "ignite-capture at " << seconds << " s";
        EXPECT_EQ(result.exit_status, 0) << "ignite-capture at " << seconds << " s wrote: " << result.out;
        EXPECT_TRUE(image.loadFromFile(out)) << "no frame at " << seconds << " s";
        return image;
    }

    ScratchShow show;
};

// Every pixel of the frame carries no red and no blue: only the green dial on black.
::testing::AssertionResult only_the_green_dial(const sf::Image& frame) {
    for (unsigned y = 0; y < frame.getSize().y; ++y) {
        for (unsigned x = 0; x < frame.getSize().x; ++x) {
            const sf::Color seen = pixel_at(frame, x, y);
            if (seen.r != 0 || seen.b != 0) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describe(seen);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The dial turns each copy about (400, 277) and keeps the ring on screen for a picture of 800 x 554.
TEST_F(EffectsCapture, DialPictureHasTheSizeTheDialIsLaidOutFor) {
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile(repository_assets() + "/spectrum.png"));
    EXPECT_EQ(picture.getSize(), sf::Vector2u(800, 554));
}

// At 10.5 s only the sweep bars are on screen, over black. At angle 359 they stand apart.
TEST_F(EffectsCapture, SweepBarsBlendTheirWhiteOverBlackAtTheirColumns) {
    const sf::Image shot = frame("10.5", 359);
    ASSERT_EQ(shot.getSize(), sf::Vector2u(1920, 1080));
    const int left[8]           = {1795, 1077, 718, 1436, 843, 1202, 484, 125};
    const std::uint8_t alpha[8] = {66, 46, 46, 46, 46, 46, 46, 46};
    for (int bar = 0; bar < 8; ++bar) {
        const int top              = bar == 0 ? 10 : 0;
        const sf::Color bar_colour = blend_over(sf::Color(255, 255, 255, alpha[bar]), black);
        EXPECT_TRUE(area_has_colour(shot, sf::IntRect({left[bar], top}, {10, 1080 - top}), bar_colour, 2))
            << "bar " << bar + 1;
        EXPECT_TRUE(area_has_colour(shot, sf::IntRect({left[bar] - 1, 0}, {1, 1080}), black, 0))
            << "left of bar " << bar + 1;
        EXPECT_TRUE(area_has_colour(shot, sf::IntRect({left[bar] + 10, 0}, {1, 1080}), black, 0))
            << "right of bar " << bar + 1;
    }
    EXPECT_TRUE(area_has_colour(shot, sf::IntRect({left[0], 0}, {10, 10}), black, 0)) << "above bar 1";
    EXPECT_TRUE(area_has_colour(shot, sf::IntRect({0, 0}, {125, 1080}), black, 0)) << "left of all bars";
}

// At angle 7 the cross bars are turned to -7, -10 and +4 degrees: points on their middle lines 900 px left
// of the centre. No dial copy ever reaches that far left.
std::vector<sf::Vector2i> cross_bar_points() {
    std::vector<sf::Vector2i> points;
    for (const double degrees : {-7.0, -10.0, 4.0}) {
        const double r = degrees * M_PI / 180;
        points.emplace_back(static_cast<int>(std::lround(960 - 900 * std::cos(r))),
                            static_cast<int>(std::lround(540 - 900 * std::sin(r))));
    }
    return points;
}

// Where the ring copies of dial call 3 stand at angle 7: nothing else is drawn there at 9.4 s.
const sf::Vector2i ring_points_at_7[] = {{1549, 680}, {1471, 324}, {883, 183}, {371, 400}, {449, 756}, {1037, 897}};

// 9.4 ends dial call 3 and starts the cross bars, both compared as the decimal: the float nearest 9.4
// lies below it, so no frame draws both.
TEST_F(EffectsCapture, FloatNearest94DrawsDialCall3AndNotTheCrossBars) {
    use_flat_dial_picture();
    const sf::Image shot = frame(exact_decimal(9.4f), 7);
    ASSERT_EQ(shot.getSize(), sf::Vector2u(1920, 1080));
    EXPECT_EQ(pixel_at(shot, 960, 540), green) << "centre copy";
    for (const sf::Vector2i& p : ring_points_at_7) {
        EXPECT_EQ(pixel_at(shot, p.x, p.y), green) << "ring copy at (" << p.x << ", " << p.y << ")";
    }
    for (const sf::Vector2i& p : cross_bar_points()) {
        EXPECT_EQ(pixel_at(shot, p.x, p.y), black) << "cross bar at (" << p.x << ", " << p.y << ")";
    }
    EXPECT_TRUE(only_the_green_dial(shot));
}

TEST_F(EffectsCapture, NextFloatUpFrom94DrawsTheCrossBarsAndNotTheDial) {
    use_flat_dial_picture();
    const float next_up = std::nextafter(9.4f, 10.0f);
    ASSERT_EQ(static_cast<float>(std::stod(exact_decimal(next_up))), next_up);
    const sf::Image shot = frame(exact_decimal(next_up), 7);
    ASSERT_EQ(shot.getSize(), sf::Vector2u(1920, 1080));
    const sf::Color cross_colour = blend_over(sf::Color(215, 215, 255, 46), black);
    for (const sf::Vector2i& p : cross_bar_points()) {
        EXPECT_TRUE(area_has_colour(shot, sf::IntRect({p.x - 2, p.y - 2}, {5, 5}), cross_colour, 2))
            << "cross bar at (" << p.x << ", " << p.y << ")";
    }
    for (const sf::Vector2i& p : ring_points_at_7) {
        EXPECT_EQ(pixel_at(shot, p.x, p.y), black) << "ring copy at (" << p.x << ", " << p.y << ")";
    }
}

// The dial writes its labels into the dial text but the show never draws them: at 8.5 s the frame holds
// the green copies of dial call 3 and nothing white, red or blue.
TEST_F(EffectsCapture, DialLabelsAreNotDrawn) {
    use_flat_dial_picture();
    const sf::Image shot = frame("8.5", 120);
    ASSERT_EQ(shot.getSize(), sf::Vector2u(1920, 1080));
    EXPECT_EQ(pixel_at(shot, 960, 540), green) << "centre copy";
    EXPECT_TRUE(only_the_green_dial(shot));
}

}  // namespace
