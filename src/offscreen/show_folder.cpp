/*
 * Finds the show's folder, trying the working directory first and then a folder beside the
 * program, and reads the program's own path.
 */
#include "offscreen/show_folder.h"

#include "common/show_files.h"

namespace fs = std::filesystem;

std::optional<fs::path> find_show_folder(const fs::path& working_dir, const fs::path& program) {
    std::error_code ignored;
    if (fs::is_directory(working_dir / SHOW_FILES_FOLDER, ignored)) {
        return working_dir;
    }
    const fs::path installed = program.parent_path().parent_path() / "share" / "ignite";
    if (fs::is_directory(installed / SHOW_FILES_FOLDER, ignored)) {
        return installed;
    }
    return std::nullopt;
}

fs::path this_program() {
    std::error_code failed;
    const fs::path program = fs::read_symlink("/proc/self/exe", failed);
    // A failed read gives an empty path, so find_show_folder then tries share/ignite relative to
    // the working directory.
    return failed ? fs::path() : program;
}
