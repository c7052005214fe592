#pragma once

#include <string>

// A scratch working folder for running the show, with a "filez/" that links to the repository's assets, or
// holds copies of them where a test watches which files are opened. Tests take files away or replace them
// to see how the show reacts. The folder is removed afterwards.
class ScratchShow {
public:
    enum class Assets { linked, copied };
    explicit ScratchShow(Assets assets = Assets::linked);
    ScratchShow(const ScratchShow&)            = delete;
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

// Monotonic seconds of a step of the show's start-up trace, which the show writes to `trace` when
// IGNITE_STARTUP_TRACE names it ("first_frame", or "released" at the end); -1 when the step is not marked
// within `timeout_s`.
double wait_for_trace_step(const std::string& trace, const std::string& step, double timeout_s);
inline double wait_for_first_frame(const std::string& trace, double timeout_s) {
    return wait_for_trace_step(trace, "first_frame", timeout_s);
}
