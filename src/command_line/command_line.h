#pragma once

// What the command lines of the project's programs share: --help and --version, one way to report a usage
// error, and the checks of the numbers they take.

#include <CLI/CLI.hpp>
#include <functional>
#include <limits>
#include <optional>

constexpr int usage_status = 2;  // exit status of every usage error, whatever CLI11 would have returned

// Gives `app` the project's version flag and the habits every program shares: an option given twice keeps its
// last value, so a script can append an option to a command line that already has it.
void set_up_command_line(CLI::App& app);

// Parses the command line. Returns the status to exit with when the program should stop here: 0 once --help
// or --version has printed its text to the standard output, usage_status after a usage error, which gets one
// line on the error stream: the program's name, what is wrong, and which help to read.
std::optional<int> parse_command_line(CLI::App& app, int argc, const char* const* argv);

// Lets `option` take a number of seconds from `least` to `most`, and ends its help with that range.
CLI::Option* take_seconds(CLI::Option* option, double least, double most = std::numeric_limits<double>::infinity());

// Lets `option` take a share (a fraction of a whole) from `least` to `most`, and ends its help with that range.
CLI::Option* take_share(CLI::Option* option, double least, double most);

// Lets `option` take a whole number from `low` to `high`, and ends its help with that range. "30.0" counts as
// 30 and "010" as 10: the option is handed the number in plain digits.
CLI::Option* take_whole_number(CLI::Option* option, int low, int high);

// Adds --reduce-flashing, which every program that draws the show takes: `chosen` runs when it is given.
CLI::Option* add_reduce_flashing_flag(CLI::App* app, std::function<void()> chosen);
