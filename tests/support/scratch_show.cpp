/*
 * Builds a temporary show folder whose filez/ holds the repository's assets, as symlinks or as
 * copies, and removes all of it when the object goes. Tests then replace or drop single assets,
 * take a program link named after the unique folder, and poll the trace file the show writes until
 * a named step appears.
 */
#include "scratch_show.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "child_process.h"

namespace fs = std::filesystem;

std::string repository_assets() {
    return std::string(IGNITE_SOURCE_DIR) + "/filez";
}

ScratchShow::ScratchShow(Assets assets) {
    // mkdtemp creates the folder and rewrites the XXXXXX in place, so the string's own buffer
    // becomes the folder's path.
    std::string pattern = (fs::temp_directory_path() / "ignite-show-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    dir_ = pattern;
    fs::create_directory(fs::path(dir_) / "filez");
    // Without a repository asset folder, filez/ stays empty.
    if (!fs::is_directory(repository_assets())) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(repository_assets())) {
        const fs::path copy = fs::path(dir_) / "filez" / entry.path().filename();
        if (assets == Assets::copied) {
            fs::copy_file(entry.path(), copy);
        } else {
            fs::create_symlink(entry.path(), copy);
        }
    }
}

ScratchShow::~ScratchShow() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    fs::remove_all(dir_, ignored);
}

void ScratchShow::remove_asset(const std::string& name) {
    fs::remove(fs::path(dir_) / "filez" / name);
}

void ScratchShow::write_asset(const std::string& name, const std::string& content) {
    // Removing the file first turns a linked asset into a real file, so the write goes into the
    // scratch folder and not through the link into the repository.
    remove_asset(name);
    std::ofstream(fs::path(dir_) / "filez" / name, std::ios::binary) << content;
}

std::string ScratchShow::own_program_name() const {
    // The name comes from the random suffix mkdtemp picked, so it differs between scratch shows.
    return "ignite-" + fs::path(dir_).filename().string();
}

std::string ScratchShow::own_program() const {
    const fs::path link = fs::path(dir_) / own_program_name();
    if (!fs::exists(link)) {
        fs::create_symlink(IGNITE_BINARY, link);
    }
    return link.string();
}

double wait_for_trace_step(const std::string& trace, const std::string& wanted, double timeout_s) {
    const double deadline = monotonic_seconds() + timeout_s;
    for (;;) {
        // The file is reopened on each pass so that steps written since the last pass are seen. It
        // is read as pairs of step name and seconds.
        std::ifstream in(trace);
        std::string step;
        double when = 0;
        while (in >> step >> when) {
            if (step == wanted) {
                return when;
            }
        }
        if (monotonic_seconds() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
