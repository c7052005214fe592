/*
 * Parses the show's arguments with one app: the shared set-up, then the flag that lowers flashing,
 * then the parse, whose result says whether the program stops here.
 */
#include "shell/show_command_line.h"

#include "command_line/command_line.h"

const char* const fewer_flashes_line =
    "FEWER FLASHES: the dial, the cows, the chequered ball and the computers are drawn softer";

std::optional<int> read_show_command_line(int argc, const char* const* argv, Flashing& flashing) {
    CLI::App app(
        "Play Ignite Vovev, a 172-second real-time audiovisual show, full screen and to its own music. It reads its "
        "pictures, music and models from filez/ under the working directory. The window system's close request "
        "ends it early; so do the signals INT, TERM and HUP.",
        "ignite");
    set_up_command_line(app);
    // The callback holds `flashing` by reference and runs during the parse below, before this
    // function returns.
    add_reduce_flashing_flag(&app, [&flashing] { flashing = Flashing::reduced; });
    return parse_command_line(app, argc, argv);
}
