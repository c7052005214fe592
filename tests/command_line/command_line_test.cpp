// The command-line pieces every program shares: how values read and are checked, and what a usage error says.

#include "command_line/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a command line like the programs' made of some arguments: one option in seconds, one whole number.
struct Outcome {
    std::optional<int> status;  // the status to stop with, or nothing when the program goes on
    std::string out;
    std::string err;
    double seconds = -1;
    int whole      = -1;
};

Outcome parse(const std::vector<std::string>& args) {
    CLI::App app("A program that takes two numbers", "probe");
    set_up_command_line(app);
    Outcome outcome;
    take_seconds(app.add_option("--seconds", outcome.seconds, "A time"), 0.5, 172);
    take_whole_number(app.add_option("--whole", outcome.whole, "A count"), 1, 240);
    std::vector<const char*> argv{"probe"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    outcome.status = parse_command_line(app, static_cast<int>(argv.size()), argv.data());
    outcome.out    = testing::internal::GetCapturedStdout();
    outcome.err    = testing::internal::GetCapturedStderr();
    return outcome;
}

struct ReadCase {
    std::vector<std::string> args;
    double seconds;
    int whole;
};

const ReadCase read_cases[] = {
    {{"--whole", "010"}, -1, 10},  // CLI11 alone would read a leading 0 as octal, 8
    {{"--whole", "30.0"}, -1, 30},
    {{"--whole=1e2"}, -1, 100},
    {{"--whole", "1"}, -1, 1},
    {{"--whole", "240"}, -1, 240},
    {{"--seconds", "0.5"}, 0.5, -1},
    {{"--seconds=172"}, 172, -1},
    {{"--seconds", "3", "--seconds", "4.25"}, 4.25, -1},  // the last one counts
    {{"--whole", "7", "--seconds", "9"}, 9, 7},
};

TEST(CommandLine, ReadsNumbersAsWrittenInDecimal) {
    for (const ReadCase& c : read_cases) {
        SCOPED_TRACE(CLI::detail::join(c.args, " "));
        const Outcome outcome = parse(c.args);
        EXPECT_EQ(outcome.status, std::nullopt) << outcome.err;
        EXPECT_EQ(outcome.seconds, c.seconds);
        EXPECT_EQ(outcome.whole, c.whole);
        EXPECT_EQ(outcome.out + outcome.err, "");
    }
}

struct RefusalCase {
    std::vector<std::string> args;
    std::string problem;  // the line on the error stream between "probe: " and the help it points at
};

const RefusalCase refusal_cases[] = {
    {{"--whole", "0"}, "--whole: \"0\" is not a whole number from 1 to 240"},
    {{"--whole", "241"}, "--whole: \"241\" is not a whole number from 1 to 240"},
    {{"--whole", "4294967297"}, "--whole: \"4294967297\" is not a whole number from 1 to 240"},  // 1 once wrapped
    {{"--whole", "1.5"}, "--whole: \"1.5\" is not a whole number from 1 to 240"},
    {{"--whole", "true"}, "--whole: \"true\" is not a whole number from 1 to 240"},  // CLI11 alone reads 1
    {{"--whole", "inf"}, "--whole: \"inf\" is not a whole number from 1 to 240"},
    {{"--seconds", "0.49"}, "--seconds: \"0.49\" is not a number of seconds from 0.5 to 172"},
    {{"--seconds", "172.001"}, "--seconds: \"172.001\" is not a number of seconds from 0.5 to 172"},
    {{"--seconds", "nan"}, "--seconds: \"nan\" is not a number of seconds from 0.5 to 172"},
    {{"--seconds", "1e999"}, "--seconds: \"1e999\" is not a number of seconds from 0.5 to 172"},
    {{"--seconds="}, "--seconds: 1 required SECONDS missing"},
    {{"--seconds"}, "--seconds: 1 required SECONDS missing"},
    {{"--fast", "1", "--slow"}, "unexpected \"--fast 1 --slow\""},  // in the order given
    {{"now"}, "unexpected \"now\""},
};

TEST(CommandLine, RefusesWithOneLineAndStatus2) {
    for (const RefusalCase& c : refusal_cases) {
        SCOPED_TRACE(CLI::detail::join(c.args, " "));
        const Outcome outcome = parse(c.args);
        EXPECT_EQ(outcome.status, usage_status);
        EXPECT_EQ(outcome.err, "probe: " + c.problem + " (see probe --help)\n");
        EXPECT_EQ(outcome.out, "");
    }
}

// `text` with no blank line and no space at the end of a line.
std::string without_blank_space(const std::string& text) {
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) {
            out += line + "\n";
        }
    }
    return out;
}

TEST(CommandLine, HelpAndVersionStopWithStatus0OnTheStandardOutput) {
    const Outcome help = parse({"--whole", "5", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // Read without the blank lines and the spaces that end lines in the help of CLI11 from 2.6 on.
    const std::string lines = without_blank_space(help.out);
    EXPECT_EQ(lines.rfind("A program that takes two numbers\nUsage: probe [OPTIONS]\n", 0), 0u) << help.out;
    // Each option's help ends with what it takes.
    EXPECT_NE(lines.find("A time (seconds from 0.5 to 172)\n"), std::string::npos) << help.out;
    EXPECT_NE(lines.find("A count (a whole number from 1 to 240)\n"), std::string::npos) << help.out;

    const Outcome version = parse({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("probe ", 0), 0u) << version.out;
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1) << version.out;
    EXPECT_EQ(version.err, "");
}

}  // namespace
