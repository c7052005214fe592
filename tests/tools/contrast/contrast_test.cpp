/*
 * Checks the contrast measures the sweep relies on: relative luminance from sRGB values, the ratio
 * of two luminances, the worst pixel a line meets under its glyphs, and the tool's command line.
 * Luminances feed contrast_ratio, whose results are consistent with (lighter + 0.05) / (darker +
 * 0.05); measure_under_glyphs folds each frame's pixels into one LineWorst that persists across
 * calls, so later frames only replace it when they are worse. The command-line cases run the same
 * describe and parse calls as the tool and compare its exact stderr line.
 */
#include "contrast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "contrast_sweep.h"

namespace {

// One sRGB colour and the luminance expected of it, to seven decimal places.
struct LuminanceCase {
    std::uint8_t r, g, b;
    double luminance;
};

// Grey 128: 128/255 = 0.50196, ((0.50196 + 0.055) / 1.055)^2.4 = 0.21586 on each channel, and the
// weights sum to 1, so the grey's luminance is that value.
TEST(Contrast, RelativeLuminanceFollowsTheSrgbCurveAndTheChannelWeights) {
    const LuminanceCase cases[] = {
        {0, 0, 0, 0.0},
        {255, 255, 255, 1.0},
        {255, 0, 0, 0.2126},
        {0, 255, 0, 0.7152},
        {0, 0, 255, 0.0722},
        {10, 10, 10, 10 / 255.0 / 12.92},  // below the curve's knee, light is proportional to the value
        {11, 11, 11, 0.0033465},           // just above it, on the power curve
        {128, 128, 128, 0.2158605},
    };
    for (const LuminanceCase& c : cases) {
        // The tolerance matches the seven-digit figures in the table.
        EXPECT_NEAR(relative_luminance(c.r, c.g, c.b), c.luminance, 1e-6)
            << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(Contrast, RatioRunsFromOneForEqualColoursToTwentyOneForBlackOnWhite) {
    const double white = relative_luminance(255, 255, 255);
    const double black = relative_luminance(0, 0, 0);
    // 21 is (1 + 0.05) / (0 + 0.05).
    EXPECT_DOUBLE_EQ(contrast_ratio(white, black), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(black, white), 21.0);  // either order
    // Equal luminances give 1 whatever their value.
    EXPECT_DOUBLE_EQ(contrast_ratio(0.3, 0.3), 1.0);
    // The grey pair either side of 4.5:1 on white.
    EXPECT_LT(contrast_ratio(relative_luminance(119, 119, 119), white), least_contrast);
    // 118 is darker than 119, so it stands further from white; the two straddle least_contrast.
    EXPECT_GT(contrast_ratio(relative_luminance(118, 118, 118), white), least_contrast);
}

// A frame of four pixels, RGBA: black, white, mid grey, pure red.
const std::vector<std::uint8_t> frame = {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 255, 0, 0, 255};

TEST(Contrast, ALineMeetsItsWorstPixelUnderItsGlyphsOnly) {
    const LineColour white{255, 255, 255, 255};
    LineWorst worst;
    // Against white, black gives 21, grey 1.05 / 0.2659 = 3.95 and red 1.05 / 0.2626 = 4.00, so
    // the grey at index 2 is the worst.
    measure_under_glyphs({0, 2, 3}, frame.data(), white, 150.0, worst);  // the white pixel lies outside
    ASSERT_TRUE(worst.measured);
    EXPECT_EQ(worst.pixel, 2u);  // the grey is nearer to white than the red
    EXPECT_NEAR(worst.ratio, 1.05 / (0.2158605 + 0.05), 1e-6);
    EXPECT_DOUBLE_EQ(worst.as_drawn, worst.ratio);  // an opaque line is drawn in its own colour
    EXPECT_EQ(worst.seconds, 150.0);

    // Black alone gives 21, above the 3.95 held, so pixel and time stay.
    measure_under_glyphs({0}, frame.data(), white, 151.0, worst);  // a later, better frame changes nothing
    EXPECT_EQ(worst.pixel, 2u);
    EXPECT_EQ(worst.seconds, 150.0);
    // White under white gives 1, the lowest ratio possible, so pixel 1 at 152 s replaces the grey.
    measure_under_glyphs({1}, frame.data(), white, 152.0, worst);  // a worse one takes over
    EXPECT_EQ(worst.pixel, 1u);
    EXPECT_DOUBLE_EQ(worst.ratio, 1.0);
    EXPECT_EQ(worst.seconds, 152.0);
}

TEST(Contrast, ATranslucentLineIsDrawnFainterThanItsOwnColour) {
    const LineColour faint{255, 255, 255, 103};
    LineWorst worst;
    measure_under_glyphs({0}, frame.data(), faint, 0.0, worst);
    // The plain ratio uses the line's own colour, ignoring alpha; only as_drawn blends it over the
    // pixel.
    EXPECT_DOUBLE_EQ(worst.ratio, 21.0);
    // White at 103 of 255 over black lands at 103: luminance 0.1356, so 3.71:1.
    EXPECT_NEAR(worst.as_drawn, (relative_luminance(103, 103, 103) + 0.05) / 0.05, 1e-9);
    // Alpha 103 is not held to 4.5:1, while faint_alpha is, whatever the colour, so faint_alpha
    // lies above 103.
    EXPECT_FALSE(held_to_least_contrast(faint));
    EXPECT_FALSE(held_to_least_contrast({0, 0, 0, faint_alpha - 1}));
    EXPECT_TRUE(held_to_least_contrast({0, 0, 0, faint_alpha}));
}

TEST(Contrast, ALineWithNoPixelOnScreenIsNotMeasured) {
    LineWorst worst;
    // With no pixel indices nothing is compared, so the LineWorst stays unmeasured.
    measure_under_glyphs({}, frame.data(), {255, 255, 255, 255}, 0.0, worst);
    EXPECT_FALSE(worst.measured);
}

struct RequestCase {
    std::vector<std::string> args;
    // Each case is a command line and the single stderr line expected from it, before the help
    // hint.
    const char* problem;  // the usage error's line, or nullptr when the arguments make a request
};

// The tool's own command line, read as the tool reads it: the request, or the usage error's line.
std::optional<std::string> read_request(const std::vector<std::string>& args, SweepRequest& request) {
    // Parses as the tool does: parse_command_line gives no status when the arguments make a
    // request, otherwise a status that must be usage_status, with the complaint on stderr.
    CLI::App app("contrast", "ignite-contrast");
    describe_sweep_command_line(app, request);
    std::vector<const char*> argv{"ignite-contrast"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    // Stderr is captured so the complaint can be compared exactly rather than printed.
    testing::internal::CaptureStderr();
    const std::optional<int> status = parse_command_line(app, static_cast<int>(argv.size()), argv.data());
    const std::string said          = testing::internal::GetCapturedStderr();
    if (!status) {
        return std::nullopt;
    }
    EXPECT_EQ(*status, usage_status);
    return said;
}

TEST(Contrast, TheToolReadsASpanOfShowTimeOrNamesWhatIsWrong) {
    const std::string help    = " (see ignite-contrast --help)\n";
    const RequestCase cases[] = {
        {{"--from", "143", "--to", "165"}, nullptr},
        {{"--to", "124", "--from=118", "--every", "6", "--under", "pictures"}, nullptr},
        {{"--from", "143"}, "ignite-contrast: --to is required"},
        {{}, "ignite-contrast: --from is required"},
        {{"--from", "150", "--to", "149"}, "ignite-contrast: --to: must not come before --from"},
        {{"--from", "-1", "--to", "2"}, "ignite-contrast: --from: \"-1\" is not a number of seconds from 0 to 172"},
        {{"--from", "1", "--to", "172.5"}, "ignite-contrast: --to: \"172.5\" is not a number of seconds from 0 to 172"},
        {{"--from", "1s", "--to", "2"}, "ignite-contrast: --from: \"1s\" is not a number of seconds from 0 to 172"},
        {{"--from", "1", "--to", "2", "--every", "0"},
         "ignite-contrast: --every: \"0\" is not a whole number from 1 to 600"},
        {{"--from", "1", "--to", "2", "--every", "1.5"},
         "ignite-contrast: --every: \"1.5\" is not a whole number from 1 to 600"},
        {{"--from", "1", "--to", "2", "--at", "1"}, "ignite-contrast: unexpected \"--at 1\""},
    };
    for (const RequestCase& c : cases) {
        SweepRequest request;
        const auto problem = read_request(c.args, request);
        if (c.problem) {
            // value_or turns an accepted command line into a readable mismatch instead of a thrown
            // bad_optional_access.
            EXPECT_EQ(problem.value_or("(no problem)"), c.problem + help);
        } else {
            EXPECT_FALSE(problem) << *problem;
        }
    }
    SweepRequest request;
    ASSERT_FALSE(read_request({"--from", "118", "--to", "124"}, request));
    EXPECT_EQ(request.from, 118.0);
    EXPECT_EQ(request.to, 124.0);
    // Left out, --every defaults to 1 and --under to every layer but text.
    EXPECT_EQ(request.every, 1);
    EXPECT_EQ(request.under, all_layers & ~layer_bit(Layer::text));
    SweepRequest pictures;
    ASSERT_FALSE(read_request({"--from", "118", "--to", "124", "--every", "6", "--under", "pictures"}, pictures));
    EXPECT_EQ(pictures.every, 6);
    EXPECT_EQ(pictures.under, layer_bit(Layer::pictures));
    SweepRequest objects;
    // "objects" is not accepted by --under, so this gives a complaint.
    EXPECT_NE(read_request({"--from", "1", "--to", "2", "--under", "objects"}, objects), std::nullopt);
}

}  // namespace
