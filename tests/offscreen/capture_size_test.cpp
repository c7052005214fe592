// The --size of a capture: WIDTHxHEIGHT, each side within 640 x 360 and 3840 x 2160, any shape.

#include "offscreen/capture_size.h"

#include <gtest/gtest.h>

namespace {

// The accepted texts cover both corner limits, a portrait and an ultrawide shape, and leading
// zeros, which parse to the plain numbers ("0800x0600" gives 800 by 600).
TEST(CaptureSize, TakesAnyShapeWithinTheLimits) {
    const struct {
        const char* text;
        unsigned width, height;
    } good[] = {
        {"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}, {"640x360", 640, 360},
        {"1080x1920", 1080, 1920}, {"2560x1080", 2560, 1080}, {"0800x0600", 800, 600},
    };
    for (const auto& c : good) {
        const auto size = parse_capture_size(c.text);
        ASSERT_TRUE(size) << c.text;
        EXPECT_EQ(size->width, c.width) << c.text;
        EXPECT_EQ(size->height, c.height) << c.text;
    }
    // A default-constructed CaptureSize reports native(), while one given a size explicitly, here
    // the largest allowed, does not.
    EXPECT_TRUE(CaptureSize{}.native());
    EXPECT_FALSE(CaptureSize({3840, 2160}).native());
}

TEST(CaptureSize, RefusesAnythingElse) {
    // Refused: empty or partial text, one past a limit on either side, a capital X or spaces, a
    // sign, a third side, exponent or decimal forms, and a width far past any limit.
    for (const char* text :
         {"", "x", "1920", "1920x", "x1080", "639x360", "640x359", "3841x2160", "3840x2161", "1920X1080", "1920 x 1080",
          "+1920x1080", "1920x1080x2", "-640x360", "1e3x720", "99999999999x1080", "1920.0x1080"}) {
        EXPECT_FALSE(parse_capture_size(text)) << text;
    }
}

}  // namespace
