// Where the capture tool finds the show's assets: beside the user in a working copy, beside itself when installed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "show_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test builds its own temporary tree: an installed layout with usr/bin and
// usr/share/ignite/filez, a working copy with work/filez, and an unrelated directory.
class ShowFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so the name must be a writable array and not a
        // string literal.
        char name[] = "/tmp/ignite-show-folder-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root_ = name;
        fs::create_directories(root_ / "usr/bin");
        fs::create_directories(root_ / "usr/share/ignite/filez");
        fs::create_directories(root_ / "work/filez");
        fs::create_directories(root_ / "elsewhere");
    }
    // Removes the whole tree, including anything a test added to it.
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// A working directory that holds filez wins. Otherwise a program in usr/bin falls back to
// usr/share/ignite, and a program built anywhere else finds nothing.
TEST_F(ShowFolder, PrefersTheWorkingDirectoryThenTheInstalledFolder) {
    const fs::path installed_program = root_ / "usr/bin/ignite-capture";
    const fs::path built_program     = root_ / "work/build/tools/capture/ignite-capture";
    const struct {
        fs::path working_dir, program;
        std::optional<fs::path> expected;
    } cases[] = {
        {root_ / "work", installed_program, root_ / "work"},                         // a working copy wins
        {root_ / "elsewhere", installed_program, root_ / "usr/share/ignite"},         // installed, run anywhere
        {root_ / "elsewhere", built_program, std::nullopt},                           // built, run elsewhere
        {root_ / "usr/share/ignite", built_program, root_ / "usr/share/ignite"},      // the folder itself
    };
    for (const auto& c : cases) {
        // Names the failing case, since every case runs through the same expectation.
        SCOPED_TRACE(c.working_dir.string() + " " + c.program.string());
        EXPECT_EQ(find_show_folder(c.working_dir, c.program), c.expected);
    }
}

// A plain file named filez does not count, so the search passes over the working copy and falls
// back to the installed folder.
TEST_F(ShowFolder, TakesAFileNamedFilezForNoFolder) {
    fs::remove_all(root_ / "work/filez");
    std::FILE* file = std::fopen((root_ / "work/filez").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(find_show_folder(root_ / "work", root_ / "usr/bin/ignite-capture"), root_ / "usr/share/ignite");
}

TEST(ThisProgram, IsTheRunningTestItself) {
    EXPECT_EQ(this_program().filename(), "capture_tests");
}

}  // namespace
