/*
 * Turns 8-bit sRGB into relative luminance through a table of linear channels built once, forms
 * contrast ratios from luminances, and scans a line's glyph pixels to lower a LineWorst. Two
 * figures are kept per pixel: the line's own colour against the pixel beneath, and that colour
 * blended at its alpha over the pixel as the renderer would write it.
 */
#include "contrast.h"

#include <array>
#include <cmath>

namespace {

// Each 8-bit sRGB channel turned into linear light, once.
const std::array<double, 256>& linear_channels() {
    // Built on the first call only. Low values take the linear branch: v=10 gives c≈0.0392, under
    // 0.04045, so the result is c/12.92≈0.00304.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> made{};
        for (int v = 0; v < 256; ++v) {
            const double c = v / 255.0;
            made[v]        = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return made;
    }();
    return table;
}

// A blended channel as the renderer writes it: source times alpha plus destination times one minus alpha,
// rounded to the nearest byte.
std::uint8_t blend(std::uint8_t text, std::uint8_t under, double alpha) {
    // A weighted mean of two bytes with alpha in 0..1 stays within 0..255. For example, 255 over 0
    // at alpha 128/255 gives 127.99, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(text * alpha + under * (1.0 - alpha)));
}

}  // namespace

double relative_luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto& linear = linear_channels();
    return 0.2126 * linear[r] + 0.7152 * linear[g] + 0.0722 * linear[b];
}

double contrast_ratio(double luminance_a, double luminance_b) {
    // Either argument order gives the same ratio, and equal luminances give 1.
    const double lighter = luminance_a > luminance_b ? luminance_a : luminance_b;
    const double darker  = luminance_a > luminance_b ? luminance_b : luminance_a;
    return (lighter + 0.05) / (darker + 0.05);
}

void measure_under_glyphs(const std::vector<std::size_t>& glyph_pixels, const std::uint8_t* frame_rgba,
                          LineColour colour, double seconds, LineWorst& worst) {
    const double own   = relative_luminance(colour.r, colour.g, colour.b);
    const double alpha = colour.a / 255.0;
    for (const std::size_t pixel : glyph_pixels) {
        const std::uint8_t* under = frame_rgba + pixel * 4;
        const double below        = relative_luminance(under[0], under[1], under[2]);
        const double ratio        = contrast_ratio(own, below);
        const double drawn =
            contrast_ratio(relative_luminance(blend(colour.r, under[0], alpha), blend(colour.g, under[1], alpha),
                                              blend(colour.b, under[2], alpha)),
                           below);
        // The first pixel always seeds both figures, since `measured` is still false. Only the
        // unblended ratio moves `pixel` and `seconds`.
        if (!worst.measured || ratio < worst.ratio) {
            worst.ratio   = ratio;
            worst.pixel   = pixel;
            worst.seconds = seconds;
        }
        if (!worst.measured || drawn < worst.as_drawn) {
            worst.as_drawn = drawn;
        }
        worst.measured = true;
    }
}
