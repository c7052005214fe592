// The model tool: it rebuilds the twenty committed model files byte for byte, and stops with one line when it
// cannot write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"
#include "show_objects.h"

namespace fs = std::filesystem;

namespace {

// The committed models are read from filez/ under this root, so the comparison is against what is
// checked in.
const std::string source_dir = IGNITE_SOURCE_DIR;
// The tool runs through /bin/sh so each test can add 2>&1 and catch both of the tool's streams in
// one output.
const std::string tool       = "/usr/bin/python3 " + source_dir + "/tools/models/make_models.py";

// Binary mode keeps the bytes as they are, line endings included, so the comparison is byte for
// byte.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class BuildModels : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ignite-models-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so afterwards pattern holds the new folder's name;
        // a failed call stops the test before dir is set.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    // Removes the folder together with everything the tool wrote into it.
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(BuildModels, RebuildsTheCommittedFilesByteForByte) {
    const ProgramResult result =
        run_program({"/bin/sh", "-c", tool + " --quiet --out " + dir.string() + " 2>&1"}, dir.string(), 300);
    // The merged output is printed when the tool fails.
    ASSERT_EQ(result.exit_status, 0) << result.out;
    for (const ShowObject& object : show_objects) {
        for (const char* extension : {".obj", ".mtl"}) {
            const std::string name = std::string(object.name) + extension;
            SCOPED_TRACE(name);
            // Stops at the first missing file instead of comparing it as if it were empty.
            ASSERT_TRUE(fs::exists(dir / name));
            EXPECT_EQ(read_file(dir / name), read_file(fs::path(source_dir) / "filez" / name));
        }
    }
}

TEST_F(BuildModels, StopsWithOneLineWhenTheOutputFolderIsMissing) {
    const ProgramResult result = run_program(
        {"/bin/sh", "-c", tool + " --quiet --out " + (dir / "nowhere").string() + " 2>&1"}, dir.string(), 300);
    EXPECT_EQ(result.exit_status, 1);
    // The whole output is exactly one line that names the path as given.
    EXPECT_EQ(result.out, "make_models: no output folder " + (dir / "nowhere").string() + "\n");
}

}  // namespace
