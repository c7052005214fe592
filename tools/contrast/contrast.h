#pragma once

// The figures of text contrast: the relative luminance of a colour and the contrast ratio of two luminances, as
// the web's accessibility guidelines define them, and the worst ratio between a line's colour and the pixels
// under its glyphs. Plain arithmetic over RGBA bytes, with no SFML, so every figure can be checked without a
// window.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr double least_contrast    = 4.5;  // a line's colour against every pixel under it, at the least
constexpr std::uint8_t faint_alpha = 128;  // a line drawn at less than half opacity is faint by design

struct LineColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// Relative luminance of an 8-bit sRGB colour, 0 for black to 1 for white.
double relative_luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// (lighter + 0.05) / (darker + 0.05): 1 for equal luminances, 21 for black against white.
double contrast_ratio(double luminance_a, double luminance_b);

// The worst a line met so far, over every pixel and frame measured.
struct LineWorst {
    bool measured     = false;  // at least one pixel lay under the line
    double ratio      = 0;      // the line's own colour against the pixel under it
    double as_drawn   = 0;      // lowest of the line's colour blended at its alpha over a pixel, against the pixel
    std::size_t pixel = 0;      // index of the pixel where `ratio` was lowest
    double seconds    = 0;      // show time of the frame where `ratio` was lowest
};

// Lowers `worst` to the contrast of `colour` against each pixel of `frame_rgba` (4 bytes a pixel, row by row)
// whose index is in `glyph_pixels`: the pixels the line's glyphs cover. The frame holds what lies under the
// line, drawn without the text.
void measure_under_glyphs(const std::vector<std::size_t>& glyph_pixels, const std::uint8_t* frame_rgba,
                          LineColour colour, double seconds, LineWorst& worst);

// Whether a line is held to least_contrast: every line but the faint ones.
inline bool held_to_least_contrast(LineColour colour) {
    return colour.a >= faint_alpha;
}
