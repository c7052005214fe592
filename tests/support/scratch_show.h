#pragma once

#include <string>

// A scratch working folder for running the show, with a "filez/" that links to the repository's assets, or
// holds copies of them where a test watches which files are opened. Tests take files away or replace them
// to see how the show reacts. The folder is removed afterwards.
class ScratchShow {
public:
    enum class Assets { linked, copied };
    explicit ScratchShow(Assets assets = Assets::linked);
    ScratchShow(const ScratchShow&) = delete;
    ScratchShow& operator=(const ScratchShow&) = delete;
    ~ScratchShow();

    const std::string& dir() const { return dir_; }
    std::string assets_dir() const { return dir_ + "/filez"; }

    // A link to the show's program inside the scratch folder under a name no other scratch show uses; the
    // show's window then carries that name as its class instance (see send-close-request).
    std::string own_program() const;
    std::string own_program_name() const;

    // Removes "filez/NAME" from the scratch folder.
    void remove_asset(const std::string& name);
    // Replaces "filez/NAME" with a file holding `content`.
    void write_asset(const std::string& name, const std::string& content);

private:
    std::string dir_;
};

// The repository's own asset folder.
std::string repository_assets();
