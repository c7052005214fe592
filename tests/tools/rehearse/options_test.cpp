// The rehearsal player's command line: what it accepts, --help and --version, and one line with status 2 for
// anything it cannot follow.

#include "options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command_line/command_line.h"

namespace {

// What one parse left behind: status is empty when the player should go on and run, or else it is
// the status to exit with; out and err hold what was printed meanwhile.
struct Outcome {
    std::optional<int> status;
    RehearsalOptions options;
    std::string out;
    std::string err;
};

// Puts the program name in front as argv[0] and captures both streams around this one call, so
// each test sees only the output its own arguments caused; args is taken by value, so the caller's
// list stays as it was.
Outcome read(std::vector<const char*> args) {
    args.insert(args.begin(), "ignite-rehearse");
    Outcome outcome;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    outcome.status = read_rehearsal_options(static_cast<int>(args.size()), args.data(), outcome.options);
    outcome.out    = testing::internal::GetCapturedStdout();
    outcome.err    = testing::internal::GetCapturedStderr();
    return outcome;
}

TEST(RehearsalOptions, DefaultToTheWholeShowPlayingInAWindow) {
    const Outcome outcome = read({});
    EXPECT_FALSE(outcome.status.has_value());
    EXPECT_EQ(outcome.options.from, 0.0);
    // The default end is 172 s, which is also the upper bound that the refusals below name.
    EXPECT_EQ(outcome.options.to, 172.0);
    EXPECT_FALSE(outcome.options.loop || outcome.options.fullscreen || outcome.options.paused ||
                 outcome.options.report);
}

TEST(RehearsalOptions, TakeAStretchToLoopAndTheFlags) {
    // Options and values can come in any order: --to still sets the end when it follows --loop,
    // and the flags mix in between.
    const Outcome outcome = read({"--from", "110", "--loop", "--to", "118.5", "--fullscreen", "--paused", "--report"});
    EXPECT_FALSE(outcome.status.has_value()) << outcome.err;
    EXPECT_EQ(outcome.options.from, 110.0);
    EXPECT_EQ(outcome.options.to, 118.5);
    EXPECT_TRUE(outcome.options.loop && outcome.options.fullscreen && outcome.options.paused && outcome.options.report);
    EXPECT_EQ(outcome.err, "");
}

// --reduce-flashing draws the show with fewer flashes; left out, or given as false, the show is drawn as made.
TEST(RehearsalOptions, ReduceFlashingOnlyWhenGiven) {
    // Each case gives arguments and the flashing mode they should produce; the last case shows the
    // flag still works after another option.
    const struct {
        std::vector<const char*> args;
        Flashing flashing;
    } cases[] = {{{}, Flashing::full},
                 {{"--reduce-flashing"}, Flashing::reduced},
                 {{"--reduce-flashing=false"}, Flashing::full},
                 {{"--from", "44", "--reduce-flashing"}, Flashing::reduced}};
    for (const auto& c : cases) {
        const Outcome outcome = read(c.args);
        EXPECT_FALSE(outcome.status.has_value()) << outcome.err;
        // The argument count tells in the failure message which case failed.
        EXPECT_EQ(outcome.options.flashing, c.flashing) << c.args.size();
    }
}

TEST(RehearsalOptions, HelpListsTheOptionsAndEveryKey) {
    const Outcome outcome = read({"--help"});
    EXPECT_EQ(outcome.status, 0);
    // Each word is searched for as a substring of the help text; the single letters carry a
    // trailing space so that a capital letter somewhere else in the text does not count as the
    // key.
    for (const char* word : {"--from", "--to", "--loop", "--fullscreen", "--reduce-flashing", "--version", "Space",
                             "Left, Right", "Shift", "Comma, Period", "Home", "[  ]", "L ", "F ", "O ", "Escape"}) {
        EXPECT_NE(outcome.out.find(word), std::string::npos) << word;
    }
}

TEST(RehearsalOptions, VersionNamesTheProgram) {
    const Outcome outcome = read({"--version"});
    EXPECT_EQ(outcome.status, 0);
    // rfind from position 0 checks that the output starts with the program's name.
    EXPECT_EQ(outcome.out.rfind("ignite-rehearse ", 0), 0u) << outcome.out;
}

struct UsageCase {
    std::vector<const char*> args;
    const char* says;
};

TEST(RehearsalOptions, RefuseWhatTheyCannotFollowWithOneLineAndStatus2) {
    // Worked example: --from 172 with the default end of 172 is refused, so the end must come
    // strictly after the start. A bare --from or an unknown option only has to be named somewhere
    // in the message.
    const UsageCase cases[] = {
        {{"--from", "abc"}, "--from: \"abc\" is not a number of seconds from 0 to 172"},
        {{"--from", "nan"}, "--from: \"nan\" is not a number of seconds from 0 to 172"},
        {{"--from", "-1"}, "--from: \"-1\" is not a number of seconds from 0 to 172"},
        {{"--to", "172.5"}, "--to: \"172.5\" is not a number of seconds from 0 to 172"},
        {{"--from", "10", "--to", "5"}, "--to: must come after --from"},
        {{"--from", "172"}, "--to: must come after --from"},
        {{"--from"}, "--from"},
        {{"--speed", "2"}, "--speed"},
        {{"extra"}, "extra"},
    };
    for (const UsageCase& c : cases) {
        const Outcome outcome = read(c.args);
        EXPECT_EQ(outcome.status, usage_status) << c.says;
        // Every refusal begins with the program's name.
        EXPECT_EQ(outcome.err.rfind("ignite-rehearse: ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        // Exactly one newline, so the message is a single line.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
}

}  // namespace
