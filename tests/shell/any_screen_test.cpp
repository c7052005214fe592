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
#include "virtual_screen.h"

namespace {

const std::string show_title = "Ignite Vovev by Vortan/QBX";

// The two title lines of the show's opening, red in one band of rows: each stands alone at its moment.
struct TitleMoment {
    const char* line;
    double show_time;  // seconds
};
const TitleMoment title_moments[] = {{"Vortan of QBX presents", 3.0}, {"Halcyon 2020 Vovev Demo", 5.0}};

constexpr int title_band_top    = 880;  // show rows that hold both title lines
constexpr int title_band_bottom = 1000;

struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

bool is_title_red(sf::Color c) {
    return c.r > 180 && c.g < 80 && c.b < 80;
}

// The box of the title's red pixels inside `area` of `image`, in the show's coordinates (through `scale` and
// the bars' `offset`).
Box red_box(const sf::Image& image, sf::IntRect area, double scale, sf::Vector2i offset) {
    Box box;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (is_title_red(image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))) {
                box.left   = std::min(box.left, (x - offset.x) / scale);
                box.right  = std::max(box.right, (x + 1 - offset.x) / scale);
                box.top    = std::min(box.top, (y - offset.y) / scale);
                box.bottom = std::max(box.bottom, (y + 1 - offset.y) / scale);
            }
        }
    }
    return box;
}

bool all_black(const sf::Image& image, sf::IntRect area) {
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            if (image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)) != sf::Color::Black) {
                return false;
            }
        }
    }
    return true;
}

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
        const std::string png       = show.dir() + "/expected.png";
        const ProgramResult capture = run_program(
            {IGNITE_CAPTURE_BINARY, "frame", "--at", std::to_string(moment.show_time), "--out", png}, show.dir(), 60);
        ASSERT_EQ(capture.exit_status, 0) << capture.err;
        sf::Image frame;
        ASSERT_TRUE(frame.loadFromFile(png));
        expected.push_back(red_box(frame, {0, title_band_top, 1920, title_band_bottom - title_band_top}, 1, {0, 0}));
        ASSERT_GT(expected.back().right, expected.back().left) << moment.line << " is not in the captured frame";
    }

    VirtualScreen screen(screen_case.width, screen_case.height);
    const std::string trace = show.dir() + "/trace";
    ChildProcess child({show.own_program()}, show.dir(), {screen.environment(), "IGNITE_STARTUP_TRACE=" + trace});
    const double first_frame = wait_for_first_frame(trace, 30);
    ASSERT_GT(first_frame, 0) << "the show drew no frame";

    const sf::IntRect band(0, static_cast<int>(screen_case.offset.y + title_band_top * screen_case.scale),
                           static_cast<int>(screen_case.width),
                           static_cast<int>((title_band_bottom - title_band_top) * screen_case.scale));
    for (std::size_t i = 0; i < std::size(title_moments); ++i) {
        SCOPED_TRACE(title_moments[i].line);
        const double wait = first_frame + title_moments[i].show_time - monotonic_seconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, wait)));
        const sf::Image shot = screen.grab();
        ASSERT_EQ(shot.getSize(), sf::Vector2u(screen_case.width, screen_case.height));
        if (const char* keep = std::getenv("IGNITE_KEEP_SCREENSHOTS")) {  // a folder to look at them in
            shot.saveToFile(std::string(keep) + "/" + std::to_string(screen_case.width) + "x" +
                            std::to_string(screen_case.height) + "-" + std::to_string(i) + ".png");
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
            EXPECT_TRUE(all_black(shot, {0, 0, static_cast<int>(screen_case.width), screen_case.offset.y}));
            EXPECT_TRUE(all_black(shot, {0, screen_case.offset.y + show_rows, static_cast<int>(screen_case.width),
                                         static_cast<int>(screen_case.height) - screen_case.offset.y - show_rows}));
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
