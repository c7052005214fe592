#pragma once

// The flash check of the capture tool: renders the frames of a span of the show and counts their flashes.

#include "common/flashing.h"
#include "show/show.h"

struct FlashRequest {
    double from        = 0;              // seconds of show time
    double to          = show_end_time;  // seconds of show time
    int shrink         = 2;              // the frames are analysed in blocks of shrink x shrink pixels
    double field_scale = 1;              // a field's side as a share of a third of the screen's
    int threshold      = 3;              // flashes a field may make in a second
    Flashing flashing  = Flashing::full;
};

// Renders every frame of a steady 60 frames-per-second run from `from` to `to` and prints, per second of show
// time, the most general and red flashes any 10-degree field made and the largest share of a field that changed
// at once, then the stretches over the threshold of `threshold` flashes. Returns the exit status: 1 when any second is
// over it.
int check_flashes(const FlashRequest& request);
