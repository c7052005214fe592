// Runs the real show on a real X server that switches modes, as a desktop's does (scripts/real-display.sh: Xorg
// with the dummy driver, under openbox), on desktops smaller than, as large as and larger than the show, and
// looks from outside: xrandr for the screen's mode before, during and after, and the screen itself for the
// picture. Run with DISPLAY on such a server; skipped elsewhere.

#include <gtest/gtest.h>
#include <signal.h>

#include <SFML/Graphics/Image.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "scratch_show.h"
#include "title_picture.h"
#include "virtual_screen.h"

namespace {

const std::string show_title = "Ignite Vovev by Vortan/QBX";

struct Size {
    unsigned width = 0, height = 0;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.width << "x" << size.height;
}

std::string mode_name(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// What xrandr reports: the screen's size (the root window's), and the mode of the monitor's output, which shows the
// screen's top left corner. A program switching the output's mode for full screen leaves the screen's size as it
// was; xrandr -s sets both.
struct Modes {
    Size screen;  // "Screen 0: minimum 64 x 64, current 2560 x 1440, ..."
    Size output;  // "DUMMY0 connected primary 1920x1080+0+0 ..."
};

Modes current_modes() {
    const ProgramResult xrandr = run_program({"/usr/bin/xrandr", "--current"}, "/", 10);
    static const std::regex screen(R"(current (\d+) x (\d+))");
    static const std::regex output(R"( connected (primary )?(\d+)x(\d+)\+)");
    std::smatch screen_match, output_match;
    if (xrandr.exit_status != 0 || !std::regex_search(xrandr.out, screen_match, screen) ||
        !std::regex_search(xrandr.out, output_match, output)) {
        ADD_FAILURE() << "xrandr gave no current modes: " << xrandr.err;
        return {};
    }
    const auto number = [](const std::ssub_match& digits) { return static_cast<unsigned>(std::stoul(digits)); };
    return {{number(screen_match[1]), number(screen_match[2])}, {number(output_match[2]), number(output_match[3])}};
}

// The size the desktop runs at, both the screen's and the output's, or nothing when they differ.
std::optional<Size> desktop_mode() {
    const Modes modes = current_modes();
    if (!(modes.screen == modes.output)) {
        return std::nullopt;
    }
    return modes.screen;
}

void set_desktop(Size size) {
    const ProgramResult xrandr = run_program({"/usr/bin/xrandr", "-s", mode_name(size)}, "/", 10);
    ASSERT_EQ(xrandr.exit_status, 0) << xrandr.err;
    ASSERT_EQ(desktop_mode(), size) << "the desktop did not take the mode";
}

// A desktop, the mode the screen shows the show in, and where the show's picture lands in it.
struct DesktopCase {
    Size desktop;
    Size during;
    double scale;         // screen pixels per show pixel
    sf::Vector2i offset;  // where the show's top-left corner lands
};

const DesktopCase desktop_cases[] = {
    {{1366, 768}, {1366, 768}, 768.0 / 1080, {0, 0}},  // below a listed 1920 x 1080: no switch, scaled down
    {{1280, 1024}, {1280, 1024}, 2.0 / 3, {0, 152}},   // 5:4, below the show: bars above and below
    {{1920, 1080}, {1920, 1080}, 1, {0, 0}},           // the show's own mode
    {{2560, 1440}, {1920, 1080}, 1, {0, 0}},           // above it: switched to the show's mode
};

// The part of the screen the monitor shows in a mode of `size`: its top left corner.
sf::Image shown_part(const sf::Image& screen, Size size) {
    sf::Image part;
    resize(part, {size.width, size.height});
    for (unsigned y = 0; y < size.height; ++y) {
        for (unsigned x = 0; x < size.width; ++x) {
            set_pixel(part, x, y, pixel_at(screen, x, y));
        }
    }
    return part;
}

class RealDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display_name   = std::getenv("DISPLAY");
        const ProgramResult xrandr = run_program({"/usr/bin/xrandr", "--current"}, "/", 10);
        for (const DesktopCase& c : desktop_cases) {
            if (display_name == nullptr || xrandr.out.find(" " + mode_name(c.desktop) + " ") == std::string::npos) {
                GTEST_SKIP() << "the display lists no " << c.desktop
                             << " mode: run on the server of scripts/real-display.sh";
            }
        }
        display = display_name;
    }

    // Starts the show in `show`'s folder with a start-up trace, and waits for its first frame; -1 when none came.
    double start_show(const ScratchShow& show, std::optional<ChildProcess>& child) {
        const std::string trace = show.dir() + "/trace";
        std::remove(trace.c_str());  // an earlier show's
        child.emplace(std::vector<std::string>{show.own_program()}, show.dir(),
                      std::vector<std::string>{"IGNITE_STARTUP_TRACE=" + trace, "ALSOFT_DRIVERS=null"});
        return wait_for_first_frame(trace, 30);
    }

    ProgramResult close_show(const ScratchShow& show, ChildProcess& child) {
        const ProgramResult closer =
            run_program({SEND_CLOSE_REQUEST_BINARY, show_title, "10", show.own_program_name()}, show.dir(), 15);
        EXPECT_EQ(closer.exit_status, 0) << closer.err;
        return child.wait(30);
    }

    std::string display;  // the real server's, as DISPLAY names it
};

// The show starts on every desktop, fills the screen as the table says, and a close request gives the desktop
// its own mode back.
TEST_F(RealDesktop, ShowsTheShowAndGivesTheDesktopItsModeBackAfterAClose) {
    ScratchShow show;
    const TitleMoment& moment      = title_moments[0];
    const std::optional<Box> title = captured_title_box(moment, show.dir());
    ASSERT_TRUE(title) << moment.line << " is not in the captured frame";

    for (const DesktopCase& c : desktop_cases) {
        SCOPED_TRACE("desktop " + mode_name(c.desktop));
        set_desktop(c.desktop);
        std::optional<ChildProcess> child;
        const double first_frame = start_show(show, child);
        ASSERT_GT(first_frame, 0) << "the show drew no frame";
        EXPECT_EQ(current_modes().output, c.during) << "during the show";

        const double wait = first_frame + moment.show_time - monotonic_seconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, wait)));
        const sf::Image shot = shown_part(grab_screen(display), c.during);
        if (const char* keep = std::getenv("IGNITE_KEEP_SCREENSHOTS")) {  // a folder to look at them in
            EXPECT_TRUE(shot.saveToFile(std::string(keep) + "/real-" + mode_name(c.desktop) + ".png"));
        }
        const int show_rows = static_cast<int>(std::lround(1080 * c.scale));
        const sf::IntRect band(
            {0, static_cast<int>(c.offset.y + title_band_top * c.scale)},
            {static_cast<int>(c.during.width), static_cast<int>((title_band_bottom - title_band_top) * c.scale)});
        const Box seen = red_box(shot, band, c.scale, c.offset);
        // A screen pixel covers up to 1.5 show pixels, and the scaled glyphs are filtered: two show pixels of play.
        EXPECT_NEAR(seen.left, title->left, 2.0);
        EXPECT_NEAR(seen.right, title->right, 2.0);
        EXPECT_NEAR(seen.top, title->top, 2.0);
        EXPECT_NEAR(seen.bottom, title->bottom, 2.0);
        if (c.offset.y > 0) {  // nothing reaches the bars
            const int width = static_cast<int>(c.during.width);
            EXPECT_TRUE(all_black(shot, {{0, 0}, {width, c.offset.y}}));
            EXPECT_TRUE(all_black(shot, {{0, c.offset.y + show_rows},
                                         {width, static_cast<int>(c.during.height) - c.offset.y - show_rows}}));
        }

        const ProgramResult result = close_show(show, *child);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(desktop_mode(), c.desktop) << "after the close";
    }
}

// Ended by TERM, the show still gives every desktop its mode back before it goes.
TEST_F(RealDesktop, GivesTheDesktopItsModeBackAfterTerm) {
    ScratchShow show;
    for (const DesktopCase& c : desktop_cases) {
        SCOPED_TRACE("desktop " + mode_name(c.desktop));
        set_desktop(c.desktop);
        std::optional<ChildProcess> child;
        ASSERT_GT(start_show(show, child), 0) << "the show drew no frame";
        EXPECT_EQ(current_modes().output, c.during) << "during the show";
        kill(child->pid(), SIGTERM);
        const ProgramResult result = child->wait(30);
        EXPECT_EQ(result.end_signal, SIGTERM);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(desktop_mode(), c.desktop) << "after TERM";
    }
}

// Pointer motion queues an event a move; a close request behind 1500 of them still ends the show at once.
TEST_F(RealDesktop, AnswersACloseRequestBehindAFloodOfPointerMoves) {
    constexpr int moves       = 1500;
    constexpr double answer_s = 0.5;  // from the close request to the show's end
    ScratchShow show;
    set_desktop({1920, 1080});
    std::optional<ChildProcess> child;
    ASSERT_GT(start_show(show, child), 0) << "the show drew no frame";

    // One xdotool for all the moves, back and forth across the screen, so that they are queued faster than
    // frames are drawn.
    std::vector<std::string> flood{"/usr/bin/xdotool"};
    for (int i = 0; i < moves; ++i) {
        flood.insert(flood.end(), {"mousemove", std::to_string(100 + (i % 2) * 1000), std::to_string(100 + i % 500)});
    }
    const ProgramResult mover = run_program(flood, "/", 60);
    ASSERT_EQ(mover.exit_status, 0) << mover.err;

    const ProgramResult closer =
        run_program({SEND_CLOSE_REQUEST_BINARY, show_title, "10", show.own_program_name()}, show.dir(), 15);
    ASSERT_EQ(closer.exit_status, 0) << closer.err;
    const double asked         = monotonic_seconds();
    const ProgramResult result = child->wait(30);
    const double answered      = monotonic_seconds() - asked;
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_LT(answered, answer_s) << "the close request waited behind the pointer moves";
    EXPECT_EQ(desktop_mode(), (Size{1920, 1080}));
}

}  // namespace
