/*
 * Breaks one asset in a scratch copy of the show's asset folder and runs the show's own program on
 * it. A startup trace tells whether it drew a first frame or released and stopped, and its pause
 * is timed from its first line on standard output to its exit. break_asset reads the change as a
 * verb and a file name, and run_broken_asset starts the program with IGNITE_STARTUP_TRACE pointing
 * into the scratch folder. broken_asset_row turns the run into a markdown row, with stated_wait
 * mapping measured seconds onto the show's fixed pauses.
 */
#include "broken_assets.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "child_process.h"
#include "scratch_show.h"

namespace {

// Passed together with the program's name to the close-request helper, to close a show that played
// on.
const std::string show_title = "Ignite Vovev by Vortan/QBX";

// The part of a file kept by "half F".
std::string first_half(const std::string& name) {
    std::ifstream in(repository_assets() + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    // An odd size drops the middle byte: 7 bytes keep 3.
    return all.substr(0, all.size() / 2);
}

std::string random_bytes(std::size_t count) {
    std::mt19937 generator(20201);  // the same bytes on every run
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(generator() & 0xff);
    }
    return bytes;
}

void break_asset(ScratchShow& show, const std::string& change) {
    std::istringstream words(change);
    std::string how, file;
    // Only the first two words count, so a file name must not contain a space; an unknown verb
    // throws, so a misspelt case cannot run the show unbroken.
    words >> how >> file;
    if (how == "remove") {
        show.remove_asset(file);
    } else if (how == "empty") {
        show.write_asset(file, "");
    } else if (how == "random") {
        show.write_asset(file, random_bytes(4096));
    } else if (how == "half") {
        show.write_asset(file, first_half(file));
    } else if (how == "folder") {
        show.remove_asset(file);
        // The name is then taken by a directory, so it exists but is not a regular file.
        std::filesystem::create_directory(show.assets_dir() + "/" + file);
    } else {
        throw std::invalid_argument("unknown change: " + change);
    }
}

}  // namespace

const std::vector<BrokenAsset>& broken_asset_cases() {
    static const std::vector<BrokenAsset> cases = {
        {"radio call missing", "remove CQ.wav"},
        {"radio call random bytes", "random CQ.wav"},
        {"font missing", "remove commodore.ttf"},
        {"font cut in half", "half commodore.ttf"},
        {"font is a folder", "folder commodore.ttf"},
        {"first picture missing", "remove morse_code.png"},
        {"a museum picture empty", "empty qbx_3.png"},
        {"a museum picture random bytes", "random qbx_3.png"},
        {"background picture cut in half", "half 1920x2261.png"},
        {"dial picture missing", "remove spectrum.png"},
        {"music missing", "remove IGNITION_VAVAR-fine.ogg"},
        {"music random bytes", "random IGNITION_VAVAR-fine.ogg"},
        {"music cut in half", "half IGNITION_VAVAR-fine.ogg"},
        {"model .obj missing", "remove glenz.obj"},
        {"model .mtl missing", "remove glenz.mtl"},
        {"model .obj random bytes", "random glenz.obj"},
        {"model .mtl random bytes", "random glenz.mtl"},
    };
    return cases;
}

BrokenAssetRun run_broken_asset(const BrokenAsset& asset) {
    ScratchShow show;
    break_asset(show, asset.change);
    const std::string trace = show.dir() + "/trace";
    ChildProcess child({show.own_program()}, show.dir(), {"IGNITE_STARTUP_TRACE=" + trace});
    const double started = monotonic_seconds();
    BrokenAssetRun run;
    double line_came = -1;
    // A show that loads far enough draws its first frame; one that stops says so, waits, and ends by itself.
    while (monotonic_seconds() - started < 60) {
        // Each pass checks the trace without waiting and then waits up to 0.02 s for a line, so
        // the trace is looked at about every 20 ms; only the first line's time is kept.
        if (wait_for_first_frame(trace, 0) > 0) {
            run.played = true;
            run_program({SEND_CLOSE_REQUEST_BINARY, show_title, "10", show.own_program_name()}, show.dir(), 15);
            break;
        }
        if (wait_for_trace_step(trace, "released", 0) > 0) {
            break;
        }
        if (child.read_line(0.02) && line_came < 0) {
            line_came = monotonic_seconds();
        }
    }
    // The 60 s limit counts from the child's start, so it covers the loop's time as well.
    const ProgramResult result = child.wait(60);
    // wait stays 0 for a show that played on or said nothing.
    if (!run.played && line_came >= 0) {
        run.wait = monotonic_seconds() - line_came;
    }
    run.status = result.exit_status;
    run.line   = result.out;
    while (!run.line.empty() && run.line.back() == '\n') {
        run.line.pop_back();
    }
    for (char& c : run.line) {  // one row of the page, should the show ever say more than a line
        c = c == '\n' ? '/' : c;
    }
    return run;
}

std::string stated_wait(double seconds) {
    // The thresholds sit a little under the stated pauses: 13.1 s measured gives "13.2 s", 2.95 s
    // gives "3 s" and 1 s gives "none".
    if (seconds >= 13.0) {
        return "13.2 s";
    }
    return seconds >= 2.9 ? "3 s" : "none";
}

std::string broken_asset_row(const BrokenAsset& asset, const BrokenAssetRun& run) {
    std::ostringstream row;
    row << "| " << asset.name << " | `" << asset.change << "` | "
        << (run.line.empty() ? "(nothing)" : "`" + run.line + "`") << " | "
        << (run.played ? "plays on" : stated_wait(run.wait)) << " | " << run.status << " |";
    return row.str();
}
