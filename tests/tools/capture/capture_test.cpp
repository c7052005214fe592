// The capture tool: its command line, its manual page, and a frame rendered through the show's own start-up and
// timeline.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_show.h"

namespace {

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string problem;  // what its one line says between the program's name and the help it points at
    std::string command;  // the command whose help it points at
};

// clang-format off
const UsageCase usage_cases[] = {
    {"no mode",              {},                            "a subcommand is required",     "ignite-capture"},
    {"unknown mode",         {"film"},                      "unknown subcommand \"film\"",  "ignite-capture"},
    {"no --at",              {"frame", "--out", "x.png"},   "--at is required",             "ignite-capture frame"},
    {"no --out",             {"frame", "--at", "3"},        "--out is required",            "ignite-capture frame"},
    {"option without value", {"frame", "--at"},             "--at: 1 required SECONDS missing", "ignite-capture frame"},
    {"--at not a number",       {"frame", "--at", "soon", "--out", "x.png"},
     "--at: \"soon\" is not a number of seconds from 0 to 172", "ignite-capture frame"},
    {"--at with trailing junk", {"frame", "--at", "3s", "--out", "x.png"},
     "--at: \"3s\" is not a number of seconds from 0 to 172", "ignite-capture frame"},
    {"negative --at",           {"frame", "--at", "-1", "--out", "x.png"},
     "--at: \"-1\" is not a number of seconds from 0 to 172", "ignite-capture frame"},
    {"--at past the show's end", {"frame", "--at", "172.01", "--out", "x.png"},
     "--at: \"172.01\" is not a number of seconds from 0 to 172", "ignite-capture frame"},
    {"--at= out of range",      {"frame", "--at=500", "--out=x.png"},
     "--at: \"500\" is not a number of seconds from 0 to 172", "ignite-capture frame"},
    {"--angle out of range",    {"frame", "--at", "3", "--angle", "360", "--out", "x.png"},
     "--angle: \"360\" is not a whole number from 0 to 359", "ignite-capture frame"},
    {"--angle not whole",       {"frame", "--at", "3", "--angle", "1.5", "--out", "x.png"},
     "--angle: \"1.5\" is not a whole number from 0 to 359", "ignite-capture frame"},
    {"unknown option",          {"frame", "--at", "3", "--out", "x.png", "--fast", "1"},
     "unexpected \"--fast 1\"", "ignite-capture frame"},
    {"another subcommand's option", {"sheet", "--out", "x.png", "--at", "3"},
     "unexpected \"--at 3\"", "ignite-capture sheet"},
    {"--fps out of range",      {"video", "--out", "x.mp4", "--fps", "0"},
     "--fps: \"0\" is not a whole number from 1 to 240", "ignite-capture video"},
    {"--crf= out of range",     {"video", "--out", "x.mp4", "--crf=52"},
     "--crf: \"52\" is not a whole number from 0 to 51", "ignite-capture video"},
    {"--to before --from",      {"video", "--out", "x.mp4", "--from", "10", "--to", "9.5"},
     "--to: must not come before --from", "ignite-capture video"},
    {"--every too short",       {"sheet", "--out", "x.png", "--every", "0.4"},
     "--every: \"0.4\" is not a number of seconds from 0.5 to 172", "ignite-capture sheet"},
    {"--size too small",        {"frame", "--at", "3", "--size", "639x360", "--out", "x.png"},
     "--size: \"639x360\" is not a size from 640x360 to 3840x2160", "ignite-capture frame"},
    {"--size not a size",       {"video", "--out", "x.mp4", "--size", "4k"},
     "--size: \"4k\" is not a size from 640x360 to 3840x2160", "ignite-capture video"},
    {"--shrink out of range",   {"flashes", "--shrink", "9"},
     "--shrink: \"9\" is not a whole number from 1 to 8", "ignite-capture flashes"},
    {"flashes --to before --from", {"flashes", "--from", "50", "--to", "49"},
     "--to: must not come before --from", "ignite-capture flashes"},
    {"--field-scale too small", {"flashes", "--field-scale", "0.05"},
     "--field-scale: \"0.05\" is not a share from 0.1 to 1", "ignite-capture flashes"},
    {"--field-scale not a number", {"flashes", "--field-scale", "half"},
     "--field-scale: \"half\" is not a share from 0.1 to 1", "ignite-capture flashes"},
    {"--threshold above WCAG's", {"flashes", "--threshold", "4"},
     "--threshold: \"4\" is not a whole number from 1 to 3", "ignite-capture flashes"},
    {"--reduce-flashing on a sheet", {"sheet", "--out", "x.png", "--reduce-flashing"},
     "unexpected \"--reduce-flashing\"", "ignite-capture sheet"},
};
// clang-format on

ProgramResult capture(const ScratchShow& show, const std::vector<std::string>& args, double timeout,
                      const std::vector<std::string>& env = {}) {
    std::vector<std::string> argv{IGNITE_CAPTURE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, show.dir(), timeout, env);
}

TEST(CaptureTool, BadArgumentsGetAUsageErrorAndStatus2) {
    ScratchShow show;
    for (const UsageCase& c : usage_cases) {
        const ProgramResult result = capture(show, c.args, 30);
        EXPECT_EQ(result.exit_status, 2) << c.name;
        EXPECT_EQ(result.out, "") << c.name;  // the usage line goes to the error stream
        EXPECT_EQ(result.err, "ignite-capture: " + c.problem + " (see " + c.command + " --help)\n") << c.name;
        EXPECT_FALSE(std::filesystem::exists(show.dir() + "/x.png")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(show.dir() + "/x.mp4")) << c.name;
    }
}

struct AnswerCase {
    std::vector<std::string> args;
    std::vector<std::string> mentions;  // pieces of text the answer holds, each on a line of its own
};

const AnswerCase help_cases[] = {
    {{"--help"},
     {"\nUsage: ignite-capture [OPTIONS] SUBCOMMAND\n", "\n  frame ", "\n  video ", "\n  sheet ", "\n  flashes "}},
    {{"-h"}, {"\nUsage: ignite-capture [OPTIONS] SUBCOMMAND\n", "\n  frame ", "\n  video ", "\n  sheet "}},
    {{"frame", "--help"}, {"\nUsage: ignite-capture frame [OPTIONS]\n"}},
    {{"video", "--help"}, {"\nUsage: ignite-capture video [OPTIONS]\n"}},
    {{"sheet", "--help"}, {"\nUsage: ignite-capture sheet [OPTIONS]\n"}},
    {{"flashes", "--help"}, {"\nUsage: ignite-capture flashes [OPTIONS]\n", "WCAG 2.3.1", "10-degree field"}},
    {{"--help-all"},
     {"\nignite-capture frame [OPTIONS]:\n  --at ", "\nignite-capture video [OPTIONS]:\n  --out ",
      "\nignite-capture sheet [OPTIONS]:\n  --out ", "\nignite-capture flashes [OPTIONS]:\n  --from "}},
};

// The help goes to the standard output with status 0 before anything is loaded, so it needs neither a display
// nor the show's files (help2man runs it that way at build time).
TEST(CaptureTool, AnswersHelpForTheProgramAndEachSubcommand) {
    ScratchShow show;
    show.remove_asset("IGNITION_VAVAR-fine.ogg");
    for (const AnswerCase& c : help_cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args.back() : ""));
        const ProgramResult result = capture(show, c.args, 30, {"DISPLAY="});
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        for (const std::string& piece : c.mentions) {
            EXPECT_NE(result.out.find(piece), std::string::npos) << piece << " in\n" << result.out;
        }
    }
}

// One option as a subcommand's help lists it, read as a user reads it, whatever the layout of the CLI11 that wrote
// it: 2.3 gives a default as "--fps FPS=60", 2.4 and later as "--fps FPS [60]"; 2.6 writes "-h, --help" for
// "-h,--help" and ends each description with a space.
struct OptionHelp {
    std::string unit;           // the name standing for its value
    std::string default_value;  // the value it takes when left out; empty when the help shows none
    bool required = false;
    std::string text;  // what it is for
};

// Reads the entry of `option` from `help`: a line of its names, its value's unit, its default and whether it is
// required, then two spaces or more and its description, which goes to the next line when the names run long.
std::optional<OptionHelp> read_option(const std::string& help, const std::string& option) {
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] != '-') {
            continue;
        }
        const std::size_t gap = line.find("  ", start);
        std::istringstream head(line.substr(start, gap == std::string::npos ? std::string::npos : gap - start));
        std::string names;
        head >> names;
        for (std::string more; !names.empty() && names.back() == ',' && head >> more;) {
            names += more;
        }
        if (("," + names + ",").find("," + option + ",") == std::string::npos) {
            continue;
        }
        OptionHelp found;
        for (std::string word; head >> word;) {
            if (word == "REQUIRED") {
                found.required = true;
            } else if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
                found.default_value = word.substr(1, word.size() - 2);
            } else {
                const std::size_t equals = word.find('=');
                found.unit               = word.substr(0, equals);
                if (equals != std::string::npos) {
                    found.default_value = word.substr(equals + 1);
                }
            }
        }
        std::string text = gap == std::string::npos ? "" : line.substr(gap);
        if (text.find_first_not_of(' ') == std::string::npos) {
            std::getline(lines, text);
        }
        const std::size_t first = text.find_first_not_of(' ');
        found.text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') + 1 - first);
        return found;
    }
    return std::nullopt;
}

// The entry reads the same from either CLI11's layout, with the description beside the names or under them.
TEST(CaptureTool, OptionEntriesReadAlikeFromEitherLayout) {
    // clang-format off
    const struct {
        const char* layout;
        const char* help;
        const char* option;
        OptionHelp entry;
    } cases[] = {
        {"2.3, a default", "Options:\n  -h,--help   Print this help\n  --fps FPS=60                Frames per second\n",
         "--fps", {"FPS", "60", false, "Frames per second"}},
        {"2.4, a default", "Options:\n  -h,--help   Print this help\n  --fps FPS [60]              Frames per second\n",
         "--fps", {"FPS", "60", false, "Frames per second"}},
        {"required", "  --at SECONDS REQUIRED       Show time of the frame\n", "--at",
         {"SECONDS", "", true, "Show time of the frame"}},
        {"2.3, names run long", "  --every-other-second SECONDS=0.5\n                              Show time\n",
         "--every-other-second", {"SECONDS", "0.5", false, "Show time"}},
        {"2.4, names run long", "  --every-other-second SECONDS [0.5] \n                              Show time\n",
         "--every-other-second", {"SECONDS", "0.5", false, "Show time"}},
        {"one of several names", "  -h,--help                   Print this help and exit\n", "-h",
         {"", "", false, "Print this help and exit"}},
        {"2.6, names apart", "  -h, --help                  Print this help and exit \n", "--help",
         {"", "", false, "Print this help and exit"}},
        {"2.6, a default", "  --fps FPS [60]              Frames per second \n", "--fps",
         {"FPS", "60", false, "Frames per second"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const std::optional<OptionHelp> entry = read_option(c.help, c.option);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->unit, c.entry.unit);
        EXPECT_EQ(entry->default_value, c.entry.default_value);
        EXPECT_EQ(entry->required, c.entry.required);
        EXPECT_EQ(entry->text, c.entry.text);
    }
    EXPECT_FALSE(read_option("  --fps FPS [60]    Frames per second\n", "--fp"));
    EXPECT_FALSE(read_option("  --fps FPS [60]    Frames per second\n", "--help"));
}

// The options a user sets, each with its unit, its default and the range it names, in its subcommand's help.
TEST(CaptureTool, HelpGivesEachOptionsUnitDefaultAndRange) {
    ScratchShow show;
    // clang-format off
    const struct {
        const char* subcommand;
        const char* option;
        const char* unit;
        const char* default_value;
        bool required;
        const char* says;  // a piece of its description
    } cases[] = {
        {"frame",   "--at",     "SECONDS",  "",          true,  "Show time of the frame (seconds from 0 to 172)"},
        {"frame",   "--angle",  "DEG",      "",          false, "in degrees; by default the angle a steady 60"},
        {"frame",   "--size",   "WxH",      "1920x1080", false, "any shape from 640x360 to 3840x2160"},
        {"frame",   "--out",    "FILE.png", "",          true,  "The PNG file to write"},
        {"video",   "--out",    "FILE.mp4", "",          true,  "The MP4 file to write"},
        {"video",   "--fps",    "FPS",      "60",        false, "at n / fps seconds (a whole number from 1 to 240)"},
        {"video",   "--from",   "SECONDS",  "0",         false, "(seconds from 0 to 172)"},
        {"video",   "--to",     "SECONDS",  "172",       false, "(seconds from 0 to 172)"},
        {"video",   "--crf",    "N",        "20",        false, "(a whole number from 0 to 51)"},
        {"video",   "--size",   "WxH",      "1920x1080", false, "any shape from 640x360 to 3840x2160"},
        {"sheet",   "--every",  "SECONDS",  "4",         false, "(seconds from 0.5 to 172)"},
        {"flashes", "--from",   "SECONDS",  "0",         false, "(seconds from 0 to 172)"},
        {"flashes", "--to",     "SECONDS",  "172",       false, "(seconds from 0 to 172)"},
        {"flashes", "--shrink", "N",        "2",         false, "(a whole number from 1 to 8)"},
        {"flashes", "--field-scale", "F",   "1",         false, "half as wide and half as high (a share from 0.1 to 1)"},
        {"flashes", "--threshold", "N",     "3",         false, "(a whole number from 1 to 3)"},
        {"frame",   "--reduce-flashing", "", "",         false, "Draw the show with fewer flashes"},
        {"video",   "--reduce-flashing", "", "",         false, "no second of the show is over the general-flash"},
        {"flashes", "--reduce-flashing", "", "",         false, "Draw the show with fewer flashes"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.subcommand) + " " + c.option);
        const ProgramResult result = capture(show, {c.subcommand, "--help"}, 30, {"DISPLAY="});
        ASSERT_EQ(result.exit_status, 0) << result.err;
        const std::optional<OptionHelp> entry = read_option(result.out, c.option);
        ASSERT_TRUE(entry) << "not listed in\n" << result.out;
        EXPECT_EQ(entry->unit, c.unit);
        EXPECT_EQ(entry->default_value, c.default_value);
        EXPECT_EQ(entry->required, c.required);
        EXPECT_NE(entry->text.find(c.says), std::string::npos) << entry->text;
    }
}

TEST(CaptureTool, AnswersItsVersion) {
    ScratchShow show;
    const ProgramResult result = capture(show, {"--version"}, 30);
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.out, "ignite-capture " IGNITE_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

// --name=value reads as --name value, and a whole number written "90.0" as 90: the two command lines draw
// the same frame.
TEST(CaptureTool, BothOptionFormsDrawTheSameFrame) {
    ScratchShow show;
    const ProgramResult joined = capture(show, {"frame", "--at=30", "--angle=90.0", "--out=joined.png"}, 60);
    ASSERT_EQ(joined.exit_status, 0) << joined.err;
    const ProgramResult apart = capture(show, {"frame", "--angle", "90", "--out", "apart.png", "--at", "30"}, 60);
    ASSERT_EQ(apart.exit_status, 0) << apart.err;
    sf::Image a, b;
    ASSERT_TRUE(a.loadFromFile(show.dir() + "/joined.png"));
    ASSERT_TRUE(b.loadFromFile(show.dir() + "/apart.png"));
    ASSERT_EQ(a.getSize(), sf::Vector2u(1920, 1080));
    ASSERT_EQ(b.getSize(), a.getSize());
    EXPECT_TRUE(std::equal(a.getPixelsPtr(), a.getPixelsPtr() + 1920 * 1080 * 4, b.getPixelsPtr()));
    // 30 s is inside the show: the frame is not all black, so the comparison could tell two frames apart.
    bool lit = false;
    for (std::size_t i = 0; i < 1920u * 1080u * 4 && !lit; ++i) {
        lit = i % 4 != 3 && a.getPixelsPtr()[i] != 0;
    }
    EXPECT_TRUE(lit);
}

// help2man makes the manual page from --help-all at build time; each subcommand becomes a subsection with
// its options, and the version stands in the page's footer.
TEST(CaptureTool, ManualPageHasEverySubcommandsOptions) {
#ifdef IGNITE_CAPTURE_MAN_PAGE
    std::ifstream in(IGNITE_CAPTURE_MAN_PAGE);
    ASSERT_TRUE(in) << IGNITE_CAPTURE_MAN_PAGE;
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* piece :
         {".TH IGNITE-CAPTURE \"1\"",
          "\"ignite-capture " IGNITE_VERSION "\"",  // NOLINT(bugprone-suspicious-missing-comma): one piece
          ".SS \"ignite-capture frame [OPTIONS]:\"", ".SS \"ignite-capture video [OPTIONS]:\"",
          ".SS \"ignite-capture sheet [OPTIONS]:\"", ".SS \"ignite-capture flashes [OPTIONS]:\"", "\\fB\\-\\-every\\fR",
          ".SH ENVIRONMENT", ".SH FILES"}) {
        EXPECT_NE(page.find(piece), std::string::npos) << piece;
    }
#else
    GTEST_SKIP() << "help2man is not installed, so there is no manual page";
#endif
}

// The flash check prints a line a second and the stretches over the threshold, with status 1 when there are
// any: the spinning balls at 50 s flash too often, the picture show at 60 s does not.
TEST(CaptureTool, FlashCheckReportsEachSecondAndTheStretchesOverTheThreshold) {
    ScratchShow show;
    const struct {
        const char* from;
        const char* to;
        int status;
        std::string last_line;
    } cases[] = {
        {"50", "50.9", 1, "over the threshold (more than 3 general or red flashes in a second): 50-51 s\n"},
        {"60", "60.9", 0, "over the threshold (more than 3 general or red flashes in a second): none\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const ProgramResult result = capture(show, {"flashes", "--from", c.from, "--to", c.to}, 120);
        EXPECT_EQ(result.exit_status, c.status) << result.err;
        const std::string second = std::string(c.from) + "-" + std::to_string(std::stoi(c.from) + 1) + " s";
        EXPECT_NE(result.out.find("\n   " + second), std::string::npos) << result.out;
        ASSERT_GE(result.out.size(), c.last_line.size());
        EXPECT_EQ(result.out.substr(result.out.size() - c.last_line.size()), c.last_line) << result.out;
    }
}

TEST(CaptureTool, FailedLoadGivesTheShowsMessageAndStatus) {
    ScratchShow show;
    show.remove_asset("IGNITION_VAVAR-fine.ogg");
    const ProgramResult result =
        run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", "1.39", "--out", "frame.png"}, show.dir(), 30);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "NOT LOADED\n");
}

// Where it cannot render, it says why in one line and ends with status 1, writing nothing.
TEST(CaptureTool, NowhereToRenderFromSaysWhyWithStatus1) {
    ScratchShow show;
    ScratchShow no_assets;
    std::filesystem::remove_all(no_assets.assets_dir());
    const struct {
        const ScratchShow& where;
        std::string display;  // the DISPLAY entry; "DISPLAY=" unsets it
        std::string line;
    } cases[] = {
        {show, "DISPLAY=",
         "ignite-capture: no display to render on: DISPLAY is not set (xvfb-run -a ignite-capture "
         "... gives it one)\n"},
        {no_assets, "DISPLAY=" + std::string(std::getenv("DISPLAY")),
         "ignite-capture: no filez/ folder here, and no installed show beside the program\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const ProgramResult result = capture(c.where, {"frame", "--at", "30", "--out", "frame.png"}, 30, {c.display});
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.err, c.line);
        EXPECT_FALSE(std::filesystem::exists(c.where.dir() + "/frame.png"));
    }
}

// An output path stays where the user meant it: relative to the folder the tool was run in.
TEST(CaptureTool, WritesARelativeOutputPathUnderTheFolderItWasRunIn) {
    ScratchShow show;
    std::filesystem::create_directory(show.dir() + "/shots");
    const ProgramResult result = capture(show, {"frame", "--at", "30", "--out", "shots/frame.png"}, 60);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(show.dir() + "/shots/frame.png"));
}

TEST(CaptureTool, FrameBeforeTheFirstWordIsBlack) {
    ScratchShow show;
    const ProgramResult result =
        run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", "1.39", "--out", "frame.png"}, show.dir(), 60);
    ASSERT_EQ(result.exit_status, 0) << result.out;
    sf::Image frame;
    ASSERT_TRUE(frame.loadFromFile(show.dir() + "/frame.png"));
    ASSERT_EQ(frame.getSize(), sf::Vector2u(1920, 1080));
    const std::uint8_t* pixels = frame.getPixelsPtr();
    int lit                    = 0;
    for (std::size_t i = 0; i < 1920u * 1080u; ++i) {
        lit += pixels[4 * i] != 0 || pixels[4 * i + 1] != 0 || pixels[4 * i + 2] != 0;
    }
    EXPECT_EQ(lit, 0);
}

// Frames and sheets are drawn with no sound device: OpenAL Soft's wave writer, set up as the only device, makes its
// file as soon as a device is opened. The live show, which does open one, shows that the set-up would tell.
TEST(CaptureTool, FramesAndSheetsOpenNoSoundDevice) {
    const struct {
        const char* name;
        std::vector<std::string> argv;
        bool opens_device;
    } cases[] = {
        {"the live show", {IGNITE_BINARY}, true},
        {"a frame", {IGNITE_CAPTURE_BINARY, "frame", "--at", "30", "--out", "frame.png"}, false},
        {"a sheet", {IGNITE_CAPTURE_BINARY, "sheet", "--every", "172", "--out", "sheet.png"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchShow show;
        const std::string device_file = show.dir() + "/device.wav";
        std::ofstream(show.dir() + "/alsoft.conf") << "[wave]\nfile = " << device_file << "\n";
        const ProgramResult result =
            run_program(c.argv, show.dir(), c.opens_device ? 8 : 60,
                        {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + show.dir() + "/alsoft.conf", "ALSOFT_LOGLEVEL=0"});
        if (!c.opens_device) {
            EXPECT_EQ(result.exit_status, 0) << result.err;
        }
        EXPECT_EQ(std::filesystem::exists(device_file), c.opens_device);
    }
}

}  // namespace
