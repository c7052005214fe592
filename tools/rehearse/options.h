#pragma once

#include <iosfwd>
#include <optional>

#include "player.h"

constexpr int usage_status = 2;  // the exit status after a command line that cannot be followed

// Reads the command line into `options`. Returns the exit status to end with at once: 0 after --help or
// --version (written to `out`), usage_status after a command line in error (one line on `err`); nothing when
// the rehearsal is to run.
std::optional<int> read_rehearsal_options(int argc, const char* const* argv, RehearsalOptions& options,
                                          std::ostream& out, std::ostream& err);
