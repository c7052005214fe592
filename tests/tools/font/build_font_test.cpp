// The font tool: it rebuilds the committed font byte for byte, and stops on a broken source with one
// line that says what is wrong, writing no font.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

// Paths come from macros given at compile time.
const std::string source_dir = IGNITE_SOURCE_DIR;
const std::string tool       = source_dir + "/tools/font/build_font.py";
const std::string show_lines = IGNITE_SHOW_LINES;  // the show's lines as the build lists them

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class BuildFont : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ignite-font-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs the string's writable buffer; null
        // means no directory was made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool; `more` is put at the end of its command line as it stands.
    ProgramResult run_tool(const std::string& glyphs, const std::string& sheet, const std::string& more = "") {
        // `more` is joined with no space, so callers start it with one; 2>&1 puts the tool's
        // complaints into result.out, where the checks read them.
        const std::string command = "/usr/bin/python3 " + tool + " --glyphs " + glyphs + " --font " +
                                    (dir / "font.ttf").string() + " --sheet " + sheet + more + " 2>&1";
        return run_program({"/bin/sh", "-c", command}, dir.string(), 120);
    }

    fs::path dir;
};

TEST_F(BuildFont, RebuildsTheCommittedFontAndSheetByteForByte) {
    const ProgramResult result =
        run_tool(source_dir + "/assets/font/glyphs.txt", (dir / "font.png").string(), " --lines " + show_lines);
    ASSERT_EQ(result.exit_status, 0) << result.out;
    // Both outputs are compared with the committed files as raw bytes.
    EXPECT_EQ(read_file(dir / "font.ttf"), read_file(source_dir + "/filez/commodore.ttf"));
    EXPECT_EQ(read_file(dir / "font.png"), read_file(source_dir + "/docs/font.png"));
}

// One glyph in the source format: a "glyph U+code" header, then `rows` rows of `row`, eight of
// "..##...." by default.
std::string glyph(const std::string& code, int rows = 8, const std::string& row = "..##....") {
    std::string text = "glyph U+" + code + "\n";
    for (int r = 0; r < rows; ++r) {
        text += row + "\n";
    }
    return text;
}

// Every printable character from '!' on, so a fixture only has to add or spoil one thing.
std::string all_but_space() {
    std::string text;
    // Codes 33 to 126 leave out only the space, so adding a good U+0020 makes a complete source.
    for (int code = 33; code <= 126; ++code) {
        char hex[5];
        // "%04X" writes four upper-case hex digits, e.g. 33 as "0021"; hex holds them and the
        // terminator.
        std::snprintf(hex, sizeof hex, "%04X", code);
        text += glyph(hex) + "\n";
    }
    return text;
}

struct BrokenSource {
    const char* name;
    std::string content;
    const char* complaint;
};

TEST_F(BuildFont, StopsOnABrokenSourceWithOneLine) {
    // Each case spoils one thing in an otherwise complete source and names the phrase its
    // complaint must contain.
    const BrokenSource cases[] = {
        {"missing space", all_but_space(), "no glyph for U+0020"},
        {"short row", glyph("0020", 8, "...") + all_but_space(), "row must be 8 cells"},
        {"foreign cell", glyph("0020", 8, "..x.....") + all_but_space(), "row must be 8 cells"},
        {"seven rows", glyph("0020", 7) + all_but_space(), "glyph U+0020 has 7 rows"},
        {"last glyph cut short", all_but_space() + glyph("0020", 5), "glyph U+0020 has 5 rows"},
        {"twice", glyph("0020") + glyph("0020") + all_but_space(), "defined twice"},
        {"beyond ASCII", glyph("0080") + glyph("0020") + all_but_space(), "outside printable ASCII"},
        {"bad code", glyph("00G0") + all_but_space(), "bad character code"},
        {"stray row", "..##....\n" + glyph("0020") + all_but_space(), "pixel row outside a glyph"},
    };
    for (const BrokenSource& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path source = dir / "glyphs.txt";
        // The one source file is overwritten for each case.
        std::ofstream(source, std::ios::binary) << c.content;
        const ProgramResult result = run_tool(source.string(), "-");
        EXPECT_EQ(result.exit_status, 1);
        // rfind at position 0 tests that the output starts with the prefix.
        EXPECT_EQ(result.out.rfind("build_font: ", 0), 0u) << result.out;
        EXPECT_NE(result.out.find(c.complaint), std::string::npos) << result.out;
        // Exactly one newline: the complaint is a single line.
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
        // The directory is shared by every case, so this holds for all of them in turn.
        EXPECT_FALSE(fs::exists(dir / "font.ttf"));
    }
}

TEST_F(BuildFont, StopsWithOneLineWhenTheSourceIsMissing) {
    const ProgramResult result = run_tool((dir / "nowhere.txt").string(), "-");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out.rfind("build_font: cannot read ", 0), 0u) << result.out;
}

TEST_F(BuildFont, StopsWithOneLineWhenTheSheetLacksTheShowLines) {
    // A line with text but no anchor, for the third case.
    std::ofstream(dir / "lines.json") << "[{\"text\": \"only words\"}]";
    const struct {
        const char* name;
        std::string more;
        const char* complaint;
    } cases[] = {
        {"no list", "", "build_font: the sheet needs the show's lines"},
        {"no such file", " --lines " + (dir / "nowhere.json").string(), "build_font: cannot read the show's lines"},
        {"a line without its anchor", " --lines " + (dir / "lines.json").string(),
         "build_font: cannot read the show's lines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult result =
            run_tool(source_dir + "/assets/font/glyphs.txt", (dir / "font.png").string(), c.more);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.out.rfind(c.complaint, 0), 0u) << result.out;
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
        // A failing run writes neither the font nor the sheet.
        EXPECT_FALSE(fs::exists(dir / "font.ttf"));
        EXPECT_FALSE(fs::exists(dir / "font.png"));
    }
}

}  // namespace
