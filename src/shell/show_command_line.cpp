#include "shell/show_command_line.h"

#include "command_line/command_line.h"

std::optional<int> read_show_command_line(int argc, const char* const* argv) {
    CLI::App app(
        "Play Ignite Vovev, a 172-second real-time audiovisual show, full screen and to its own music. It reads its "
        "pictures, music and models from filez/ under the working directory. The window system's close request "
        "ends it early; so do the signals INT, TERM and HUP.",
        "ignite");
    set_up_command_line(app);
    return parse_command_line(app, argc, argv);
}
