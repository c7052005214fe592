// Runs the real show on virtual screens without a 1920 x 1080 mode and looks at what reaches the screen: the
// whole show, scaled and centred, with black bars on the spare sides.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "child_process.h"
#include "scratch_show.h"
#include "title_picture.h"
#include "virtual_screen.h"

namespace {

const std::string show_title = "Ignite Vovev by Vortan/QBX";

struct ScreenCase {
    unsigned width, height;
    double scale;         // screen pixels per show pixel
    sf::Vector2i offset;  // where the show's top-left corner lands
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class AnyScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(AnyScreen, ShowsTheWholeShowScaledAndCentredWithBlackBars) {
    const ScreenCase screen_case = GetParam();
    // Where the title lines are in the show's own frames, drawn by the capture tool at their moments.
    ScratchShow show;
    std::vector<Box> expected;
    for (const TitleMoment& moment : title_moments) {
        const std::optional<Box> box = captured_title_box(moment, show.dir());
        ASSERT_TRUE(box) << moment.line << " is not in the captured frame";
        expected.push_back(*box);
    }

    VirtualScreen screen(screen_case.width, screen_case.height);
    const std::string trace = show.dir() + "/trace";
    ChildProcess child({show.own_program()}, show.dir(), {screen.environment(), "IGNITE_STARTUP_TRACE=" + trace});
    const double first_frame = wait_for_first_frame(trace, 30);
    ASSERT_GT(first_frame, 0) << "the show drew no frame";

    const sf::IntRect band({0, static_cast<int>(screen_case.offset.y + title_band_top * screen_case.scale)},
                           {static_cast<int>(screen_case.width),
                            static_cast<int>((title_band_bottom - title_band_top) * screen_case.scale)});
    for (std::size_t i = 0; i < std::size(title_moments); ++i) {
        SCOPED_TRACE(title_moments[i].line);
        const double wait = first_frame + title_moments[i].show_time - monotonic_seconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, wait)));
        const sf::Image shot = screen.grab();
        ASSERT_EQ(shot.getSize(), sf::Vector2u(screen_case.width, screen_case.height));
        if (const char* keep = std::getenv("IGNITE_KEEP_SCREENSHOTS")) {  // a folder to look at them in
            EXPECT_TRUE(shot.saveToFile(std::string(keep) + "/" + std::to_string(screen_case.width) + "x" +
                                        std::to_string(screen_case.height) + "-" + std::to_string(i) + ".png"));
        }
        const Box seen = red_box(shot, band, screen_case.scale, screen_case.offset);
        // A screen pixel covers up to 1.5 show pixels, and the scaled glyphs are filtered: two show pixels of play.
        EXPECT_NEAR(seen.left, expected[i].left, 2.0);
        EXPECT_NEAR(seen.right, expected[i].right, 2.0);
        EXPECT_NEAR(seen.top, expected[i].top, 2.0);
        EXPECT_NEAR(seen.bottom, expected[i].bottom, 2.0);
        // The bars: whatever the show draws, nothing reaches the screen outside its scaled picture.
        const int show_rows = static_cast<int>(std::lround(1080 * screen_case.scale));
        if (screen_case.offset.y > 0) {
            EXPECT_TRUE(all_black(shot, {{0, 0}, {static_cast<int>(screen_case.width), screen_case.offset.y}}));
            EXPECT_TRUE(all_black(shot, {{0, screen_case.offset.y + show_rows},
                                         {static_cast<int>(screen_case.width),
                                          static_cast<int>(screen_case.height) - screen_case.offset.y - show_rows}}));
        }
    }

    const ProgramResult closer = run_program({SEND_CLOSE_REQUEST_BINARY, show_title, "10", show.own_program_name()},
                                             show.dir(), 15, {screen.environment()});
    EXPECT_EQ(closer.exit_status, 0);
    const ProgramResult result = child.wait(30);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Screens, AnyScreen,
                         ::testing::Values(ScreenCase{1280, 1024, 2.0 / 3.0, {0, 152}},
                                           ScreenCase{2560, 1440, 4.0 / 3.0, {0, 0}}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
