#pragma once

#include <optional>

// The show's command line: --help and --version print and end the program, which then needs no display; any
// other argument is a usage error with one line on the error stream. Returns the status to exit with when the
// program should stop here, or nothing when the show is to be played.
std::optional<int> read_show_command_line(int argc, const char* const* argv);
