/*
 * Renders the bar effects offscreen and checks the pixels against colours worked out here. The
 * sweep test rebuilds each frame from the bars' left edges and alphas, blending white over the
 * ground in draw order. The cross test finds each pixel's distance from three rotated centre lines
 * and skips pixels near an edge. The block test compares draw_bars at chosen show times with
 * frames drawn by the two effects directly, so it checks only which effects run and in what order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/sfml_compat.h"
#include "effects/bars.h"
#include "offscreen_target.h"
#include "pixel_check.h"

namespace {

const sf::Color black(0, 0, 0);
const sf::Color slate(40, 90, 160);  // a ground that shows a wrong blend: adding over black would pass

struct SweepCase {
    const char* name;
    int spin_angle;
    std::array<int, 8> x;  // left edges of bars 1 to 8
    // The ground colour the frame is cleared to before the bars are drawn.
    sf::Color under;
};

// The edges at 359 match the layout test's. At 0 the right four start at 1920, so only the left
// four show, stacked on one another.
const SweepCase sweep_cases[] = {
    {"apart at 359, over black", 359, {1795, 1077, 718, 1436, 843, 1202, 484, 125}, black},
    {"apart at 359, over slate", 359, {1795, 1077, 718, 1436, 843, 1202, 484, 125}, slate},
    {"left four stacked at 0, right four off screen", 0, {0, 0, 0, 0, 1920, 1920, 1920, 1920}, slate},
    {"pairs overlapping at 320", 320, {1600, 960, 640, 1280, 960, 1280, 640, 320}, slate},
};

// What the frame should hold: the ground, with each bar laid over it in order where it stands.
sf::Color expected_sweep_pixel(const SweepCase& c, int x, int y) {
    // Bar 1 is brighter and starts 10 px lower; every bar is 10 px wide and runs to the bottom of
    // the frame.
    static const std::uint8_t alpha[8] = {66, 46, 46, 46, 46, 46, 46, 46};
    sf::Color colour                   = c.under;
    for (int bar = 0; bar < 8; ++bar) {
        const int top = bar == 0 ? 10 : 0;
        if (x >= c.x[bar] && x < c.x[bar] + 10 && y >= top) {
            // Bar order matters where bars overlap, as at 320, where bars 2 and 5 both stand at
            // 960.
            colour = blend_over(sf::Color(255, 255, 255, alpha[bar]), colour);
        }
    }
    return colour;
}

TEST(SweepBarsRender, EachBarBlendsItsWhiteOverWhatLiesUnderIt) {
    OffscreenTarget offscreen;
    for (const SweepCase& c : sweep_cases) {
        const sf::Image frame =
            offscreen.render(c.under, [&](sf::RenderTarget& t) { draw_sweep_bars(t, c.spin_angle); });
        bool all_match = true;
        // `all_match` ends both loops at the first mismatch, so a broken frame reports one pixel,
        // not millions.
        for (int y = 0; y < 1080 && all_match; ++y) {
            for (int x = 0; x < 1920 && all_match; ++x) {
                const sf::Color seen     = pixel_at(frame, x, y);
                const sf::Color expected = expected_sweep_pixel(c, x, y);
                all_match                = near_colour(seen, expected, 2);
                EXPECT_TRUE(all_match) << c.name << ": pixel (" << x << ", " << y << ") is " << describe(seen)
                                       << ", expected " << describe(expected);
            }
        }
    }
}

// Bars crossing at the screen centre, each 20 px thick, drawn at these rotations in this order.
struct CrossCase {
    int spin_angle;
    // The drawn rotation of each bar, the running sum of its turns, as in the layout test's cross
    // cases.
    std::array<double, 3> degrees;
};

const CrossCase cross_cases[] = {
    {7, {-7, -10, 4}},
    {359, {-359, -538, 180}},
    {100, {-100, -150, 50}},
};

TEST(CrossBarsRender, ThreeTurnedBarsCrossAtTheCentre) {
    OffscreenTarget offscreen;
    const sf::Color pale_blue(215, 215, 255, 46);
    for (const CrossCase& c : cross_cases) {
        const sf::Image frame = offscreen.render(black, [&](sf::RenderTarget& t) { draw_cross_bars(t, c.spin_angle); });
        int checked           = 0;
        bool all_match        = true;
        for (int y = 0; y < 1080 && all_match; ++y) {
            for (int x = 0; x < 1920 && all_match; ++x) {
                sf::Color expected = black;
                bool on_an_edge    = false;
                for (double d : c.degrees) {
                    const double r = d * M_PI / 180;
                    // Distance of the pixel's centre from the bar's middle line.
                    const double across = -(x + 0.5 - 960) * std::sin(r) + (y + 0.5 - 540) * std::cos(r);
                    // Pixels within 0.75 px of an edge are skipped, because the colour of a partly
                    // covered pixel depends on how the edge is rasterised.
                    on_an_edge          = on_an_edge || std::abs(std::abs(across) - 10) < 0.75;
                    // Each bar that covers the pixel blends its pale blue over it once more, in
                    // draw order.
                    if (std::abs(across) < 10) {
                        expected = blend_over(pale_blue, expected);
                    }
                }
                if (on_an_edge) {
                    continue;
                }
                ++checked;
                const sf::Color seen = pixel_at(frame, x, y);
                all_match            = near_colour(seen, expected, 2);
                EXPECT_TRUE(all_match) << "angle " << c.spin_angle << ": pixel (" << x << ", " << y << ") is "
                                       << describe(seen) << ", expected " << describe(expected);
            }
        }
        // More than 1,900,000 of the 2,073,600 pixels must be checked, so skipping the edges
        // cannot hide a frame that is wrong everywhere.
        EXPECT_GT(checked, 1900 * 1000) << "angle " << c.spin_angle << ": too few pixels away from the bar edges";
    }
}

// Block D draws the sweep bars from 10.0 to 30.0 and then the cross bars from 9.4 to 10.0.
TEST(BarsRender, BlockDrawsEachEffectInsideItsWindowSweepFirst) {
    struct Case {
        const char* name;
        float show_time;
        bool sweep;
        bool cross;
    };
    // 9.4f lies below the decimal 9.4, so only the next float up starts the cross bars. 10.0 lies
    // in both windows, and 30.0 still draws the sweep.
    const Case cases[] = {
        {"float nearest 9.4", 9.4f, false, false},
        {"next float up from 9.4", std::nextafter(9.4f, 10.0f), false, true},
        {"10.0", 10.0f, true, true},
        {"20.0", 20.0f, true, false},
        {"30.0", 30.0f, true, false},
        {"just past 30.0", std::nextafter(30.0f, 31.0f), false, false},
    };
    OffscreenTarget offscreen;
    const int angle = 300;  // sweep bars at 1500, 900, 600, 1200 and 1020, 1320, 720, 420: over the crossing
    for (const Case& c : cases) {
        // The expected frame draws the sweep before the cross, so the comparison also fails if
        // draw_bars lays them the other way round where they overlap.
        const sf::Image expected = offscreen.render(black, [&](sf::RenderTarget& t) {
            if (c.sweep) {
                draw_sweep_bars(t, angle);
            }
            if (c.cross) {
                draw_cross_bars(t, angle);
            }
        });
        const sf::Image seen = offscreen.render(black, [&](sf::RenderTarget& t) { draw_bars(t, angle, c.show_time); });
        EXPECT_TRUE(same_pixels(seen, expected)) << c.name;
    }
}

}  // namespace
