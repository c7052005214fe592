// Runs the real rehearsal player on virtual screens and drives it with key presses (xdotool): what its state
// lines say after seeks, steps, pauses and loops, and what reaches the screen, against the capture tool's frames.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "scratch_show.h"
#include "virtual_screen.h"

namespace {

const std::string title   = "Ignite Vovev rehearsal";
const char* const xdotool = "/usr/bin/xdotool";

// One state line of --report.
struct Report {
    std::string what;  // start, key, wrap or stop
    double time = -1;
    long frame  = -1;
    int paused  = -1;
    std::string loop;
    double loop_from = -1, loop_to = -1;
    double music = -2, cq = -2;
};

Report parse_report(const std::string& line) {
    Report report;
    char what[16] = {}, loop[8] = {};
    const int read = std::sscanf(line.c_str(), "%15s time=%lf frame=%ld paused=%d loop=%7s %lf-%lf music=%lf cq=%lf",
                                 what, &report.time, &report.frame, &report.paused, loop, &report.loop_from,
                                 &report.loop_to, &report.music, &report.cq);
    EXPECT_EQ(read, 9) << "not a state line: " << line;
    report.what = what;
    report.loop = loop;
    return report;
}

// The player on a screen of its own, in a scratch folder with the show's assets, reporting its state.
class Player {
public:
    Player(const VirtualScreen& screen, const ScratchShow& show, std::vector<std::string> args)
        : screen_(screen), show_(show), child_(with_program(std::move(args)), show.dir(), {screen.environment()}) {
        const Report start = next("start", 30);
        EXPECT_EQ(start.what, "start");
        // Key presses from the test's fake keyboard go to the window with the input focus.
        const ProgramResult focus = run_program({xdotool, "search", "--sync", "--name", title, "windowfocus", "--sync"},
                                                show.dir(), 10, {screen.environment()});
        EXPECT_EQ(focus.exit_status, 0) << focus.err;
    }

    // The next state line that reports `what`, skipping the others.
    Report next(const std::string& what, double timeout_s) {
        const double deadline = monotonic_seconds() + timeout_s;
        while (monotonic_seconds() < deadline) {
            const std::optional<std::string> line = child_.read_line(deadline - monotonic_seconds());
            if (!line) {
                break;
            }
            Report report = parse_report(*line);
            if (report.what == what) {
                return report;
            }
        }
        ADD_FAILURE() << "no \"" << what << "\" line within " << timeout_s << " s";
        return Report{};
    }

    // Presses one key (an xdotool key name, such as "Right" or "shift+Left") and returns the state line it gave.
    Report press(const std::string& key) {
        xdotool_command({"key", key});
        return next("key", 5);
    }

    void xdotool_command(std::vector<std::string> args) {
        args.insert(args.begin(), xdotool);
        const ProgramResult result = run_program(args, show_.dir(), 10, {screen_.environment()});
        EXPECT_EQ(result.exit_status, 0) << result.err;
    }

    // Quits with Escape, which the player must answer within 15 s however long it has been running.
    ProgramResult quit() {
        xdotool_command({"key", "Escape"});
        return child_.wait(child_.seconds_running() + 15);
    }

private:
    static std::vector<std::string> with_program(std::vector<std::string> args) {
        args.insert(args.begin(), IGNITE_REHEARSE_BINARY);
        args.push_back("--report");
        return args;
    }

    const VirtualScreen& screen_;
    const ScratchShow& show_;
    ChildProcess child_;
};

void wait_seconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Pixels of `a` inside `area` that differ from the same pixel of `b` by more than a small tolerance in some channel.
long differing_pixels(const sf::Image& a, const sf::Image& b, sf::IntRect area) {
    constexpr int tolerance   = 8;
    long count                = 0;
    const sf::Vector2i first  = rect_position(area);
    const sf::Vector2i extent = rect_size(area);
    for (int y = first.y; y < first.y + extent.y; ++y) {
        for (int x = first.x; x < first.x + extent.x; ++x) {
            const sf::Color p = pixel_at(a, static_cast<unsigned>(x), static_cast<unsigned>(y));
            const sf::Color q = pixel_at(b, static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance || std::abs(p.b - q.b) > tolerance) {
                ++count;
            }
        }
    }
    return count;
}

bool row_is_black(const sf::Image& image, int y, int left, int width) {
    for (int x = left; x < left + width; ++x) {
        if (pixel_at(image, static_cast<unsigned>(x), static_cast<unsigned>(y)) != sf::Color::Black) {
            return false;
        }
    }
    return true;
}

TEST(RehearsePlayer, SeeksStepsAndPausesWithTheMusicInStep) {
    VirtualScreen screen(1920, 1080);
    ScratchShow show;
    Player player(screen, show, {"--from", "60", "--paused"});

    struct KeyCase {
        const char* key;
        long frame;  // the frame the playhead is on afterwards, at 60 frames per second
    };
    const KeyCase seeks[] = {
        {"Right", 65 * 60},     {"shift+Left", 64 * 60}, {"period", 64 * 60 + 1},      {"comma", 64 * 60},
        {"comma", 64 * 60 - 1}, {"Left", 59 * 60 - 1},   {"shift+Right", 60 * 60 - 1}, {"Home", 60 * 60},
    };
    for (const KeyCase& c : seeks) {
        const Report report = player.press(c.key);
        EXPECT_EQ(report.frame, c.frame) << c.key;
        EXPECT_NEAR(report.time, static_cast<double>(c.frame) / 60, 0.0005) << c.key;
        EXPECT_EQ(report.paused, 1) << c.key;
        EXPECT_NEAR(report.music, report.time, 0.001) << c.key << ": the music is placed at the new time";
    }

    const Report resumed = player.press("space");
    EXPECT_EQ(resumed.paused, 0);
    wait_seconds(1.0);
    const Report playing = player.press("o");  // the overlay comes on
    EXPECT_GT(playing.time, 60.7);
    EXPECT_LT(playing.time, 61.6);
    EXPECT_NEAR(playing.music, playing.time, 0.03) << "picture and music apart while playing";

    const Report paused = player.press("space");
    EXPECT_EQ(paused.paused, 1);
    EXPECT_NEAR(paused.music, paused.time, 0.03) << "picture and music apart when paused";
    wait_seconds(0.6);
    const Report later = player.press("o");  // and goes off
    EXPECT_EQ(later.time, paused.time) << "the clock went on while paused";
    EXPECT_EQ(later.music, paused.music) << "the music went on while paused";

    // A window of another shape keeps the show letterboxed: 1000 x 800 shows it 1000 x 562.5, 118.75 rows down.
    player.xdotool_command({"search", "--name", title, "windowmove", "0", "0", "windowsize", "1000", "800"});
    player.press("l");  // handled after the resize, so the frames after it are letterboxed
    player.press("l");
    wait_seconds(0.5);
    const sf::Image shot = screen.grab();
    for (const int y : {0, 60, 117, 683, 740, 799}) {
        EXPECT_TRUE(row_is_black(shot, y, 0, 1000)) << "row " << y << " should be a black bar";
    }
    for (const int y : {121, 400, 679}) {
        EXPECT_FALSE(row_is_black(shot, y, 0, 1000)) << "row " << y << " should show the background picture";
    }

    const ProgramResult result = player.quit();
    EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST(RehearsePlayer, LoopsOverAStretchWithTheMusicAndStopsAtToWithout) {
    VirtualScreen screen(1280, 720);
    {
        ScratchShow show;
        Player player(screen, show, {"--from", "110", "--to", "111", "--loop"});
        for (int lap = 0; lap < 2; ++lap) {
            const Report wrap = player.next("wrap", 5);
            EXPECT_DOUBLE_EQ(wrap.time, 110.0);
            EXPECT_EQ(wrap.paused, 0);
            EXPECT_EQ(wrap.loop, "on");
            EXPECT_NEAR(wrap.music, 110.0, 0.001) << "the music goes back with the picture";
        }
        wait_seconds(0.5);
        const Report inside = player.press("o");
        EXPECT_GE(inside.time, 110.0);
        EXPECT_LE(inside.time, 111.0);
        EXPECT_NEAR(inside.music, inside.time, 0.03);
        EXPECT_EQ(player.press("l").loop, "off");
        EXPECT_EQ(player.quit().exit_status, 0);
    }
    {
        ScratchShow show;
        Player player(screen, show, {"--from", "20", "--to", "20.5"});
        const Report stop = player.next("stop", 5);
        EXPECT_DOUBLE_EQ(stop.time, 20.5);
        EXPECT_EQ(stop.paused, 1);
        const Report again = player.press("space");
        EXPECT_EQ(again.paused, 0);
        EXPECT_LT(again.time, 20.2) << "resuming at the stop starts again from --from";
        EXPECT_EQ(player.quit().exit_status, 0);
    }
}

TEST(RehearsePlayer, SoundsTheRadioCallFromInsideItAfterASeek) {
    VirtualScreen screen(1280, 720);
    ScratchShow show;
    Player player(screen, show, {"--from", "145", "--paused"});
    // The call starts with the end credits at 143 s, so at 145 s it is 2 s in.
    const Report start = player.press("o");
    EXPECT_NEAR(start.cq, 2.0, 0.001);
    EXPECT_EQ(player.press("Left").cq, -1.0) << "before 143 s the call has not started";
    EXPECT_NEAR(player.press("Right").cq, 2.0, 0.001);
    player.press("space");
    wait_seconds(0.5);
    const Report playing = player.press("o");
    EXPECT_NEAR(playing.cq, playing.time - 143.0, 0.05) << "the call runs with the show";
    EXPECT_NEAR(playing.music, playing.time, 0.03);
    EXPECT_EQ(player.quit().exit_status, 0);
}

TEST(RehearsePlayer, ShowsTheCaptureToolsFrameAtASeekedPausedTime) {
    VirtualScreen screen(1920, 1080);
    ScratchShow show;
    Player player(screen, show, {"--from", "25", "--paused", "--fullscreen"});
    player.press("Right");
    player.press("shift+Left");
    player.press("shift+Left");
    Report at;
    for (int i = 0; i < 3; ++i) {
        at = player.press("comma");
    }
    ASSERT_EQ(at.frame, 28 * 60 - 3);  // 27.95 s: the background, glenz, the sweep bars at angle 238 and a word
    wait_seconds(0.5);
    const sf::Image shot = screen.grab();

    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.17g", static_cast<double>(at.frame) / 60);
    const std::string png = show.dir() + "/expected.png";
    const ProgramResult capture =
        run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", seconds, "--out", png}, show.dir(), 60);
    ASSERT_EQ(capture.exit_status, 0) << capture.err;
    sf::Image expected;
    ASSERT_TRUE(expected.loadFromFile(png));
    const sf::IntRect whole({0, 0}, {1920, 1080});
    EXPECT_EQ(differing_pixels(shot, expected, whole), 0) << "the paused frame is not the capture tool's";

    // The overlay covers its corner only, and leaves nothing behind once switched off.
    player.press("o");
    wait_seconds(0.5);
    const sf::Image with_overlay = screen.grab();
    // Its text alone changes thousands of pixels; how many more depends on the frame times its graph shows and on
    // how dark the picture under its box is, so the count asked for is the text's.
    EXPECT_GT(differing_pixels(with_overlay, expected, {{0, 0}, {400, 150}}), 3000) << "no overlay in the corner";
    EXPECT_EQ(differing_pixels(with_overlay, expected, {{0, 600}, {1920, 480}}), 0) << "the overlay reached too far";
    player.press("o");
    wait_seconds(0.5);
    EXPECT_EQ(differing_pixels(screen.grab(), expected, whole), 0) << "the overlay left pixels behind";

    EXPECT_EQ(player.quit().exit_status, 0);
}

// With --reduce-flashing the player draws the capture tool's frame with fewer flashes, not the frame as made.
TEST(RehearsePlayer, WithFewerFlashesShowsTheCaptureToolsSoftenedFrame) {
    VirtualScreen screen(1920, 1080);
    ScratchShow show;
    Player player(screen, show, {"--from", "50", "--paused", "--fullscreen", "--reduce-flashing"});
    wait_seconds(0.5);
    const sf::Image shot = screen.grab();
    const sf::IntRect whole({0, 0}, {1920, 1080});
    const struct {
        std::vector<std::string> flashing;
        bool same;
    } cases[] = {{{"--reduce-flashing"}, true}, {{}, false}};
    for (const auto& c : cases) {
        std::vector<std::string> argv{IGNITE_CAPTURE_BINARY, "frame", "--at", "50", "--out", show.dir() + "/50.png"};
        argv.insert(argv.end(), c.flashing.begin(), c.flashing.end());
        const ProgramResult capture = run_program(argv, show.dir(), 60);
        ASSERT_EQ(capture.exit_status, 0) << capture.err;
        sf::Image expected;
        ASSERT_TRUE(expected.loadFromFile(show.dir() + "/50.png"));
        EXPECT_EQ(differing_pixels(shot, expected, whole) == 0, c.same) << c.flashing.size();
    }
    EXPECT_EQ(player.quit().exit_status, 0);
}

struct FailureCase {
    const char* name;
    const char* missing_asset;  // under filez/, or null
    std::vector<std::string> env;
    int exit_status;
    const char* out;
};

TEST(RehearsePlayer, FailsToStartAsTheShowDoes) {
    const FailureCase cases[] = {
        {"no music", "IGNITION_VAVAR-fine.ogg", {}, 1, "NOT LOADED\n"},
        {"no radio call", "CQ.wav", {}, 255, ""},
        {"no display", nullptr, {"DISPLAY="}, 1, "NO DISPLAY: "},
    };
    for (const FailureCase& c : cases) {
        ScratchShow show;
        if (c.missing_asset != nullptr) {
            show.remove_asset(c.missing_asset);
        }
        const ProgramResult result = run_program({IGNITE_REHEARSE_BINARY}, show.dir(), 30, c.env);
        EXPECT_EQ(result.exit_status, c.exit_status) << c.name;
        EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << c.name << ": " << result.out;
        EXPECT_LE(std::count(result.out.begin(), result.out.end(), '\n'), 1) << c.name << ": one line at most";
    }
}

}  // namespace
