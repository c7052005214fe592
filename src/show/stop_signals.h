#pragma once

// SIGINT, SIGTERM and SIGHUP end the show as the window system's close request does: the frame being drawn
// is finished, everything is released in order (which gives the screen its own mode back), and then the
// process ends by the same signal, so that whoever started it sees how it ended.

// From now on the three signals are only noted; the frame loop asks after them once a frame.
void catch_stop_signals();

// The stop signal that has arrived, or 0.
int caught_stop_signal();

// Ends the process by the caught stop signal with its default action; returns when none was caught.
void end_by_caught_signal();
