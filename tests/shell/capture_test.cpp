// The capture tool: its argument errors, and a frame rendered through the show's own start-up and timeline.

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_show.h"

namespace {

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

// The cases cover a missing or unknown mode, a missing --at or --out, --at values that are not
// plain non-negative numbers, an --angle of 360 or a fraction, an option left without its value,
// and an unknown option.
const UsageCase usage_cases[] = {
    {"no mode", {}},
    {"unknown mode", {"film"}},
    {"no --at", {"frame", "--out", "x.png"}},
    {"no --out", {"frame", "--at", "3"}},
    {"--at not a number", {"frame", "--at", "soon", "--out", "x.png"}},
    {"--at with trailing junk", {"frame", "--at", "3s", "--out", "x.png"}},
    {"negative --at", {"frame", "--at", "-1", "--out", "x.png"}},
    {"--angle out of range", {"frame", "--at", "3", "--angle", "360", "--out", "x.png"}},
    {"--angle not whole", {"frame", "--at", "3", "--angle", "1.5", "--out", "x.png"}},
    {"option without value", {"frame", "--at"}},
    {"unknown option", {"frame", "--at", "3", "--out", "x.png", "--fast", "1"}},
};

// Every bad argument list must end with status 2 and print nothing on standard output.
TEST(CaptureTool, BadArgumentsGetAUsageErrorAndStatus2) {
    ScratchShow show;
    for (const UsageCase& c : usage_cases) {
        std::vector<std::string> argv{IGNITE_CAPTURE_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProgramResult result = run_program(argv, show.dir(), 30);
        EXPECT_EQ(result.exit_status, 2) << c.name;
        EXPECT_EQ(result.out, "") << c.name;  // the usage line goes to the error stream
    }
}

TEST(CaptureTool, FailedLoadGivesTheShowsMessageAndStatus) {
    ScratchShow show;
    // With one asset removed, loading fails: the tool exits with status 1 and prints only the
    // show's NOT LOADED line.
    show.remove_asset("IGNITION_VAVAR-fine.ogg");
    const ProgramResult result =
        run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", "1.39", "--out", "frame.png"}, show.dir(), 30);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "NOT LOADED\n");
}

TEST(CaptureTool, FrameBeforeTheFirstWordIsBlack) {
    ScratchShow show;
    const ProgramResult result =
        run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", "1.39", "--out", "frame.png"}, show.dir(), 60);
    ASSERT_EQ(result.exit_status, 0) << result.out;
    sf::Image frame;
    ASSERT_TRUE(frame.loadFromFile(show.dir() + "/frame.png"));
    // The frame must come out at 1920 by 1080, and none of its pixels may have a nonzero red,
    // green or blue. Alpha is not checked.
    ASSERT_EQ(frame.getSize(), sf::Vector2u(1920, 1080));
    const sf::Uint8* pixels = frame.getPixelsPtr();
    int lit = 0;
    for (std::size_t i = 0; i < 1920u * 1080u; ++i) {
        // The pixels are RGBA, four bytes each, so 4 * i is the red byte of pixel i.
        lit += pixels[4 * i] != 0 || pixels[4 * i + 1] != 0 || pixels[4 * i + 2] != 0;
    }
    EXPECT_EQ(lit, 0);
}

}  // namespace
