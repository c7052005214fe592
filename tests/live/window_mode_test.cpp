// Which full-screen mode the show's window asks for, on the screens a desktop might have.

#include "live/window_mode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ModeCase {
    std::string name;
    std::vector<ScreenMode> listed;
    ScreenMode desktop;
    ScreenMode chosen;
};

TEST(FullScreenMode, SwitchesToTheShowsModeOnlyWhereTheScreenCanTakeIt) {
    const ScreenMode hd{1920, 1080, 32}, hd_24{1920, 1080, 24}, qhd{2560, 1440, 24}, laptop{1366, 768, 24},
        square{1280, 1024, 24}, tall{1080, 1920, 24}, ultrawide{2560, 1080, 24};
    const ModeCase cases[] = {
        {"the show's mode is the desktop's", {hd, hd_24}, hd_24, hd},
        {"larger desktop listing the show's mode", {qhd, hd, laptop}, qhd, hd},
        {"wider desktop of the show's height", {ultrawide, hd}, ultrawide, hd},
        // Smaller desktops that list the show's mode: the server refuses a mode larger than its screen.
        {"laptop desktop listing the show's mode", {qhd, hd, laptop}, laptop, laptop},
        {"5:4 desktop listing the show's mode", {hd, square}, square, square},
        {"turned screen, tall enough but too narrow", {hd, tall}, tall, tall},
        // Screens that do not list it at all.
        {"virtual screen of one mode", {square}, square, square},
        {"larger desktop without the show's mode", {qhd}, qhd, qhd},
        {"the show's size at another depth only", {hd_24, laptop}, hd_24, hd_24},
        {"no modes listed", {}, laptop, laptop},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenMode chosen = full_screen_mode(c.listed, c.desktop);
        EXPECT_EQ(chosen.width, c.chosen.width);
        EXPECT_EQ(chosen.height, c.chosen.height);
        EXPECT_EQ(chosen.bits_per_pixel, c.chosen.bits_per_pixel);
    }
}

}  // namespace
