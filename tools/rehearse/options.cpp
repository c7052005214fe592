#include "options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <ostream>

#include "shell/frame_loop.h"

namespace {

const char* const keys_text =
    "Keys:\n"
    "  Space          pause or resume; the picture and the music stop together\n"
    "  Left, Right    5 s back or forward; with Shift, 1 s\n"
    "  Comma, Period  one frame back or forward, while paused\n"
    "  Home           back to the start (--from)\n"
    "  [  ]           set the loop's start or end at the current time\n"
    "  L              looping on or off\n"
    "  F              full screen on or off\n"
    "  O              the overlay on or off: time, frame, loop, frame times, what draws\n"
    "  Escape         quit; so does closing the window\n";

// A time on the show's clock: a finite number of seconds from 0 to the show's end.
std::string check_show_time(const std::string& text) {
    std::size_t used = 0;
    double seconds   = -1;
    try {
        seconds = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || !std::isfinite(seconds) || seconds < 0 || seconds > show_end_time) {
        return "takes a number of seconds from 0 to 172, not \"" + text + "\"";
    }
    return "";
}

}  // namespace

std::optional<int> read_rehearsal_options(int argc, const char* const* argv, RehearsalOptions& options,
                                          std::ostream& out, std::ostream& err) {
    CLI::App app(
        "Plays the show in a window, to be paused, scrubbed and looped with the music in step; run it "
        "from the repository root.",
        "ignite-rehearse");
    const CLI::Validator show_time(check_show_time, "SECONDS");
    app.add_option("--from", options.from, "start at this show time, with the music there too")->check(show_time);
    app.add_option("--to", options.to, "stop at this show time, or loop back to --from there with --loop")
        ->check(show_time);
    app.add_flag("--loop", options.loop, "play from --from to --to over and over");
    app.add_flag("--fullscreen", options.fullscreen, "start full screen");
    app.add_flag("--paused", options.paused, "start paused on the frame at --from");
    app.add_flag("--report", options.report,
                 "write a line of state (time, frame, paused, loop, music and radio-call position) to standard "
                 "output after each key, loop and stop");
    app.set_version_flag("--version", "ignite-rehearse " IGNITE_VERSION);
    app.footer(keys_text);
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return std::string("ignite-rehearse: ") + e.what() + " (see --help)\n";
    });
    try {
        app.parse(argc, argv);
        if (options.to <= options.from) {
            throw CLI::ValidationError("--to must come after --from");
        }
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, out, err);
        return status == 0 ? 0 : usage_status;
    }
    return std::nullopt;
}
