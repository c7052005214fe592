/*
 * Describes the rehearsal's command line with CLI11 and fills RehearsalOptions from it. --from and
 * --to are held by take_seconds to the show's span and show their defaults in the help. The flags
 * set booleans, and the reduce-flashing flag sets options.flashing through its own callback. A
 * last callback rejects a span whose end does not come after its start, and parse_command_line
 * turns the outcome into an optional exit status.
 */
#include "options.h"

#include "command_line/command_line.h"
#include "show/steady_run.h"

namespace {

// Set as the help's footer, so the keys and the folder the program reads appear after the list of
// options.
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
    "  Escape         quit; so does closing the window\n"
    "\n"
    "Files:\n"
    "  filez/         the show's pictures, models, font and sound, read from under the working directory";

}  // namespace

std::optional<int> read_rehearsal_options(int argc, const char* const* argv, RehearsalOptions& options) {
    CLI::App app("Play the Ignite Vovev show in a window, to be paused, scrubbed and looped with the music in step",
                 "ignite-rehearse");
    set_up_command_line(app);
    app.footer(keys_text);
    // Both bounds take seconds from 0 to show_end_time; capture_default_str makes the help show
    // the value the field held before parsing.
    take_seconds(app.add_option("--from", options.from, "Show time to start at, with the music there too"), 0,
                 show_end_time)
        ->capture_default_str();
    take_seconds(app.add_option("--to", options.to, "Show time to stop at, or to loop back from with --loop"), 0,
                 show_end_time)
        ->capture_default_str();
    app.add_flag("--loop", options.loop, "Play from --from to --to over and over");
    app.add_flag("--fullscreen", options.fullscreen, "Start full screen");
    app.add_flag("--paused", options.paused, "Start paused on the frame at --from");
    app.add_flag("--report", options.report,
                 "Write a line of state (time, frame, paused, loop, and the music's and the radio call's positions) "
                 "to standard output after each key, loop and stop");
    add_reduce_flashing_flag(&app, [&options] { options.flashing = Flashing::reduced; });
    // CLI11 runs this after every option has been read, so it sees the final values of both; an
    // equal --to and --from is rejected as well, and throwing ValidationError makes the parse fail
    // like any other bad option.
    app.callback([&options] {
        if (options.to <= options.from) {
            throw CLI::ValidationError("--to", "must come after --from");
        }
    });
    return parse_command_line(app, argc, argv);
}
