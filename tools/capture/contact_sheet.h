#pragma once

#include <string>

struct SheetRequest {
    std::string out;
    double every = 4;  // seconds between thumbnails
};

// Renders a labelled thumbnail of the show every few seconds into one picture. Returns the exit status.
int capture_sheet(const SheetRequest& request);
