// Where the capture tool finds the show's assets: beside the user in a working copy, beside itself when installed.

#include "offscreen/show_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder from mkdtemp, laid out as an installed tree (usr/bin beside
// usr/share/ignite/filez), a working copy (work/filez) and an unrelated folder. TearDown removes
// the whole tree.
class ShowFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/ignite-show-folder-XXXXXX";
        // mkdtemp replaces the XXXXXX in the buffer itself, so name holds the created path
        // afterwards.
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        fs::create_directories(root / "usr/bin");
        fs::create_directories(root / "usr/share/ignite/filez");
        fs::create_directories(root / "work/filez");
        fs::create_directories(root / "elsewhere");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// A working directory holding filez wins. Otherwise a program in usr/bin leads to
// usr/share/ignite. A built program run from an unrelated folder finds nothing.
TEST_F(ShowFolder, PrefersTheWorkingDirectoryThenTheInstalledFolder) {
    const fs::path installed_program = root / "usr/bin/ignite-capture";
    const fs::path built_program     = root / "work/build/tools/capture/ignite-capture";
    const struct {
        fs::path working_dir, program;
        std::optional<fs::path> expected;
    } cases[] = {
        {root / "work", installed_program, root / "work"},                      // a working copy wins
        {root / "elsewhere", installed_program, root / "usr/share/ignite"},     // installed, run anywhere
        {root / "elsewhere", built_program, std::nullopt},                      // built, run elsewhere
        {root / "usr/share/ignite", built_program, root / "usr/share/ignite"},  // the folder itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.working_dir.string() + " " + c.program.string());
        EXPECT_EQ(find_show_folder(c.working_dir, c.program), c.expected);
    }
}

// A plain file named filez is not taken for the folder, so the search falls through to the
// installed one.
TEST_F(ShowFolder, TakesAFileNamedFilezForNoFolder) {
    fs::remove_all(root / "work/filez");
    std::FILE* file = std::fopen((root / "work/filez").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(find_show_folder(root / "work", root / "usr/bin/ignite-capture"), root / "usr/share/ignite");
}

// this_program gives the running executable's path, and this test binary is named offscreen_tests.
TEST(ThisProgram, IsTheRunningTestItself) {
    EXPECT_EQ(this_program().filename(), "offscreen_tests");
}

}  // namespace
