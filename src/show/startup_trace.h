#pragma once

// Start-up timing for the performance measurements and the tests. When the environment variable
// IGNITE_STARTUP_TRACE names a file, each step of start-up appends one line to it, "STEP SECONDS", the seconds
// read from the monotonic clock as the step ends, until the step "first_frame" closes the file. Without the
// variable nothing is opened or written, and each mark costs one test.
void mark_startup_step(const char* step);

// Appends the one mark of the shutdown, "released", once everything the show made has been let go: the file is
// opened for that line alone.
void mark_released();
