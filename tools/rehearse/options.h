#pragma once

#include <optional>

#include "player.h"

// Reads the command line into `options`. Returns the exit status to end with at once: 0 after --help or
// --version (written to standard output), usage_status after a command line in error (one line on the error
// stream); nothing when the rehearsal is to run.
std::optional<int> read_rehearsal_options(int argc, const char* const* argv, RehearsalOptions& options);
