#pragma once

#include <optional>

#include "common/flashing.h"

// The show's command line: --help and --version print and end the program, which then needs no display;
// --reduce-flashing sets `flashing` to draw the show with fewer flashes; any other argument is a usage error with
// one line on the error stream. Returns the status to exit with when the program should stop here, or nothing when
// the show is to be played.
std::optional<int> read_show_command_line(int argc, const char* const* argv, Flashing& flashing);

// The line the show says at start when it plays with fewer flashes.
extern const char* const fewer_flashes_line;
