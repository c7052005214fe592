#pragma once

#include <optional>
#include <string>

#include "common/screen.h"

// The size of the frames a capture renders, in pixels. The show is drawn into them through a view, letterboxed
// as on a screen of that size; 1920 x 1080 is the show's own mode, drawn pixel for pixel.
struct CaptureSize {
    unsigned width  = show_width;
    unsigned height = show_height;

    bool native() const { return width == show_width && height == show_height; }
};

constexpr CaptureSize least_capture_size{640, 360};
constexpr CaptureSize most_capture_size{3840, 2160};

// "WIDTHxHEIGHT" in plain digits, each side within least_capture_size and most_capture_size; nothing otherwise.
std::optional<CaptureSize> parse_capture_size(const std::string& text);
