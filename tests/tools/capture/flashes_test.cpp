// Counting flashes: made-up runs of small frames that sit just under and just over each threshold of the general
// and the red flash, the area that must flash together and the second they must fall within.

#include "flashes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine3d/face_shading.h"
#include "engine3d/object_scenes.h"

namespace {

constexpr int side = 12;  // frames of 12 x 12 pixels: a field is 4 x 4 of them, and a quarter of it 4 pixels
constexpr int fps  = 60;

using Colour = std::array<float, 3>;  // linear red, green, blue

constexpr Colour black{0, 0, 0};
constexpr Colour white{1, 1, 1};
constexpr Colour red{1, 0, 0};
constexpr Colour green{0, 1, 0};

Colour grey(float luminance) {
    return {luminance, luminance, luminance};
}

// A frame of `base` with the pixels `lit` (x, y) in `colour`.
LinearFrame frame_of(Colour base, Colour colour, const std::vector<std::array<int, 2>>& lit) {
    LinearFrame frame;
    frame.width  = side;
    frame.height = side;
    for (int i = 0; i < side * side; ++i) {
        frame.rgb.insert(frame.rgb.end(), base.begin(), base.end());
    }
    for (const auto& [x, y] : lit) {
        std::copy(colour.begin(), colour.end(), frame.rgb.begin() + (y * side + x) * 3);
    }
    return frame;
}

// The pixels of a w x h block from (x, y).
std::vector<std::array<int, 2>> block(int x, int y, int w, int h) {
    std::vector<std::array<int, 2>> pixels;
    for (int v = y; v < y + h; ++v) {
        for (int u = x; u < x + w; ++u) {
            pixels.push_back({u, v});
        }
    }
    return pixels;
}

const std::vector<std::array<int, 2>> everything = block(0, 0, side, side);

// Runs `count` frames through a counter with fields `field_scale` times a third of the frame; `frame_at` gives
// frame n.
std::vector<FlashSecond> run(int count, const std::function<LinearFrame(int)>& frame_at, long first_frame = 0,
                             double field_scale = 1) {
    FlashCounter counter(side, side, fps, first_frame, field_scale);
    for (int n = 0; n < count; ++n) {
        counter.add(frame_at(n));
    }
    return counter.seconds();
}

// Frames that switch between `a` and `b` on each frame of `switches` (starting with `a`), for `count` frames.
std::function<LinearFrame(int)> switching(const LinearFrame& a, const LinearFrame& b,
                                          const std::vector<int>& switches) {
    return [=](int n) {
        const auto done = std::count_if(switches.begin(), switches.end(), [n](int s) { return s <= n; });
        return done % 2 == 0 ? a : b;
    };
}

// `count` switches spread evenly over frames 1 to 59: all of them within one second.
std::vector<int> within_a_second(int count) {
    std::vector<int> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        frames.push_back(1 + i * 58 / (count - 1));
    }
    return frames;
}

struct Peak {
    int general  = 0;
    int red      = 0;
    double share = 0;
    bool fails   = false;
};

Peak peak_of(const std::vector<FlashSecond>& seconds) {
    Peak peak;
    for (const FlashSecond& s : seconds) {
        peak.general = std::max(peak.general, s.general);
        peak.red     = std::max(peak.red, s.red);
        peak.share   = std::max(peak.share, s.worst_share);
        peak.fails   = peak.fails || s.fails();
    }
    return peak;
}

struct FlashCase {
    const char* name;
    LinearFrame a, b;  // the two frames switched between
    std::vector<int> switches;
    int general;  // the most flashes in a second, expected
    int red;
};

TEST(FlashCounter, CountsFlashesJustUnderAndJustOverEachThreshold) {
    const LinearFrame dark = frame_of(black, black, {});
    // Five pixels of a 4 x 4 field are more than a quarter of it; four are not.
    const std::vector<std::array<int, 2>> four = block(4, 4, 2, 2);
    std::vector<std::array<int, 2>> five       = four;
    five.push_back({6, 4});
    // clang-format off
    const FlashCase cases[] = {
        {"three flashes in a second",             dark, frame_of(white, white, {}), within_a_second(6), 3, 0},
        {"four flashes in a second",              dark, frame_of(white, white, {}), within_a_second(8), 4, 0},
        {"eight changes spread over 1.4 s",       dark, frame_of(white, white, {}), {1, 13, 25, 37, 49, 61, 73, 85},
                                                                                                         2, 0},
        {"luminance steps of 0.09",               frame_of(grey(0.2F), black, {}), frame_of(grey(0.29F), black, {}),
                                                                                    within_a_second(8), 0, 0},
        {"luminance steps of 0.11",               frame_of(grey(0.2F), black, {}), frame_of(grey(0.31F), black, {}),
                                                                                    within_a_second(8), 4, 0},
        {"darker end at 0.81",                    frame_of(grey(0.81F), black, {}), frame_of(white, black, {}),
                                                                                    within_a_second(8), 0, 0},
        {"darker end at 0.79",                    frame_of(grey(0.79F), black, {}), frame_of(white, black, {}),
                                                                                    within_a_second(8), 4, 0},
        {"a quarter of a field",                  dark, frame_of(black, white, four), within_a_second(8), 0, 0},
        {"just over a quarter of a field",        dark, frame_of(black, white, five), within_a_second(8), 4, 0},
        // Pure red and a grey of the same luminance: no general flash at all, and a red one.
        {"red against a grey as light",           frame_of(grey(0.2126F), black, {}), frame_of(red, black, {}),
                                                                                    within_a_second(8), 0, 4},
        {"red at 0.79 of the light, against green", frame_of(green, black, {}),
                                                  frame_of({0.79F, 0.105F, 0.105F}, black, {}), within_a_second(8), 4, 0},
        {"red at 0.81 of the light, against green", frame_of(green, black, {}),
                                                  frame_of({0.81F, 0.095F, 0.095F}, black, {}), within_a_second(8), 4, 4},
        // Pure red against reds with some white: 0.191 and 0.210 apart in u'v'.
        {"red against a colour 0.19 away",        frame_of({1, 0.35F, 0.35F}, black, {}), frame_of(red, black, {}),
                                                                                    within_a_second(8), 4, 0},
        {"red against a colour 0.21 away",        frame_of({1, 0.45F, 0.45F}, black, {}), frame_of(red, black, {}),
                                                                                    within_a_second(8), 4, 4},
    };
    // clang-format on
    for (const FlashCase& c : cases) {
        const Peak peak = peak_of(run(2 * fps, switching(c.a, c.b, c.switches)));
        EXPECT_EQ(peak.general, c.general) << c.name;
        EXPECT_EQ(peak.red, c.red) << c.name;
        EXPECT_EQ(peak.fails, c.general > 3 || c.red > 3) << c.name;
    }
}

TEST(FlashCounter, AFieldChangesTogetherOnlyWithinThreeFrames) {
    // Six pixels of one field, three at a time: together they are more than a quarter of it, apart they are not.
    const std::vector<std::array<int, 2>> first = block(4, 4, 3, 1), second = block(4, 5, 3, 1);
    for (const int lag : {2, 3}) {
        // The first three pixels switch on the switch frames, the other three `lag` frames later.
        const std::vector<int> switches = {1, 8, 15, 22, 29, 36, 43, 50};
        const auto frame_at             = [&](int n) {
            std::vector<std::array<int, 2>> lit;
            const auto on = [&](int shift) {
                return std::count_if(switches.begin(), switches.end(), [&](int s) { return s + shift <= n; }) % 2 == 1;
            };
            if (on(0)) {
                lit.insert(lit.end(), first.begin(), first.end());
            }
            if (on(lag)) {
                lit.insert(lit.end(), second.begin(), second.end());
            }
            return frame_of(black, white, lit);
        };
        const Peak peak = peak_of(run(fps, frame_at));
        EXPECT_EQ(peak.general, lag == 2 ? 4 : 0) << lag << " frames apart";
    }
}

TEST(FlashCounter, AChangeBuiltUpOverFramesIsOneTransition) {
    // 0.05 a frame, three frames up and three down, four times: no single step reaches 0.1, every ramp does.
    const auto frame_at = [](int n) {
        const int phase = n % 6;
        return frame_of(grey(0.05F * static_cast<float>(phase < 3 ? phase : 6 - phase)), black, {});
    };
    const Peak slow = peak_of(run(25, frame_at));
    EXPECT_EQ(slow.general, 4);
    EXPECT_TRUE(slow.fails);
}

TEST(FlashCounter, ReportsEachSecondWithTheShareOfTheWorstField) {
    const LinearFrame dark = frame_of(black, black, {});
    // Frames 120 to 299: seconds 2, 3 and 4, a field a third flashing in the first of them only.
    const std::vector<FlashSecond> seconds =
        run(3 * fps, switching(dark, frame_of(black, white, block(0, 0, 4, 4)), {1, 3, 5, 7, 9, 11, 13, 15}), 120);
    ASSERT_EQ(seconds.size(), 3u);
    EXPECT_EQ(seconds[0].second, 2);
    EXPECT_EQ(seconds[2].second, 4);
    EXPECT_EQ(seconds[0].general, 4);
    EXPECT_DOUBLE_EQ(seconds[0].worst_share, 1.0);  // the field that is the lit block
    EXPECT_EQ(seconds[0].busiest_x, 2);             // and whose centre is the block's
    EXPECT_EQ(seconds[0].busiest_y, 2);
    EXPECT_EQ(seconds[1].general, 0);
    EXPECT_DOUBLE_EQ(seconds[1].worst_share, 0.0);
    EXPECT_EQ(seconds[1].busiest_x, -1);
    EXPECT_TRUE(seconds[0].fails());
    EXPECT_FALSE(seconds[1].fails());
}

TEST(FlashCounter, FailingSecondsJoinIntoStretches) {
    std::vector<FlashSecond> seconds(6);
    for (long s = 0; s < 6; ++s) {
        seconds[static_cast<std::size_t>(s)].second = 40 + s;
    }
    seconds[0].general                                = 4;
    seconds[1].red                                    = 5;
    seconds[3].general                                = 3;  // three flashes pass
    seconds[5].general                                = 9;
    const std::vector<std::pair<long, long>> expected = {{40, 41}, {45, 45}};
    EXPECT_EQ(failing_stretches(seconds), expected);
    // Allowed two flashes a second, the second of three flashes fails too and joins the stretch after it.
    const std::vector<std::pair<long, long>> stricter = {{40, 41}, {43, 43}, {45, 45}};
    EXPECT_EQ(failing_stretches(seconds, 2), stricter);
    EXPECT_TRUE(seconds[3].fails(2));
    EXPECT_FALSE(seconds[3].fails());
}

TEST(FlashCounter, SmallerFieldsCatchASmallerFlashingArea) {
    // A 2 x 2 block is a quarter of a 4 x 4 field, not more, and the whole of a field half as wide and high.
    const LinearFrame dark   = frame_of(black, black, {});
    const LinearFrame corner = frame_of(black, white, block(0, 0, 2, 2));
    for (const auto& [scale, general] : {std::pair<double, int>{1.0, 0}, {0.5, 4}}) {
        const Peak peak = peak_of(run(fps, switching(dark, corner, within_a_second(8)), 0, scale));
        EXPECT_EQ(peak.general, general) << "fields of " << scale << " a third";
    }
}

// 8-bit RGBA pixels, all of the colour a polygon of `material` is drawn in at depth shade `g`, as linear light.
LinearFrame polygon_frame(const Material& material, float g) {
    const Rgba c = polygon_colour(material, g);
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < side * side; ++i) {
        rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
    }
    return linear_frame(rgba.data(), side, side);
}

Material material_of(const float (&diffuse)[3]) {
    Material m;
    std::copy(std::begin(diffuse), std::end(diffuse), m.diffuse);
    m.dissolve[0] = 1;
    return m;
}

float luminance(const LinearFrame& frame) {
    return 0.2126F * frame.rgb[0] + 0.7152F * frame.rgb[1] + 0.0722F * frame.rgb[2];
}

// The chequered ball's two checks swept across a whole field eight times a second, at the nearest, a middle and the
// farthest depth shade: as the model has them (filez/amigas.mtl), each swap is a general and a red transition; the
// softened checks make none, their light no more than half the general step apart.
TEST(FlashCounter, TheSoftenedChecksOfTheBallMakeNoFlash) {
    const float red[3] = {1.0F, 0.1F, 0.1F}, white[3] = {1.0F, 1.0F, 1.0F};
    ASSERT_EQ(softened_materials[0].material, 1);
    ASSERT_EQ(softened_materials[1].material, 2);
    const struct {
        const char* name;
        Material first, second;
        int flashes;  // general and red, each
    } cases[] = {
        {"as made", material_of(red), material_of(white), 4},
        {"softened", material_of(softened_materials[0].diffuse), material_of(softened_materials[1].diffuse), 0},
    };
    for (const auto& c : cases) {
        for (const float g : {least_shade, 0.55F, 1.0F}) {
            SCOPED_TRACE(std::string(c.name) + " at shade " + std::to_string(g));
            const LinearFrame a = polygon_frame(c.first, g), b = polygon_frame(c.second, g);
            for (const double scale : {1.0, 0.5}) {
                const Peak peak = peak_of(run(fps, switching(a, b, within_a_second(8)), 0, scale));
                EXPECT_EQ(peak.general, c.flashes);
                EXPECT_EQ(peak.red, c.flashes);
            }
            if (c.flashes == 0) {
                EXPECT_LE(std::fabs(luminance(a) - luminance(b)), flash_luminance_step / 2);
            }
        }
    }
}

TEST(LinearFrame, AveragesTheLightOfEachBlock) {
    // 3 x 2 pixels shrunk by 2: a black and white pair, a mid-grey pair, and a lone last column.
    const std::vector<std::uint8_t> rgba = {0,   0,   0,   255, 255, 255, 255, 255, 10,  20, 30, 255,
                                            128, 128, 128, 255, 128, 128, 128, 255, 255, 0,  0,  255};
    const LinearFrame frame              = linear_frame(rgba.data(), 3, 2, 2);
    ASSERT_EQ(frame.width, 2);
    ASSERT_EQ(frame.height, 1);
    // (0 + 1 + 2 x 0.2158) / 4, sRGB 128 being 0.2158 in linear light.
    EXPECT_NEAR(frame.rgb[0], (1 + 2 * 0.21586) / 4, 1e-4);
    // The last column: sRGB 10 and 255 in red.
    EXPECT_NEAR(frame.rgb[3], (0.003035 + 1) / 2, 1e-4);
    EXPECT_NEAR(frame.rgb[4], (0.006995 + 0) / 2, 1e-4);
}

}  // namespace
