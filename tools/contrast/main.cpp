// ignite-contrast: measures how the show's timed lines stand out from what lies under their glyphs, frame by
// frame, through the show's own start-up and timeline, offscreen.
//
//   ignite-contrast --from S --to S [--every N] [--under pictures]
//
// Each frame of a steady 60 fps run in the span (every N-th, and the last) is drawn with and without the text
// layer. Every line is measured against the pixels its glyphs cover in the frame without the text: its own
// colour against each of them, and its colour blended at its alpha over them. The status is 0 when every line
// but the faint ones keeps 4.5:1 and the text layer drew nothing outside the lines measured, 1 otherwise.

#include <cstdio>
#include <iostream>
#include <string>

#include "contrast_sweep.h"
#include "show/huge_heap_pages.h"
#include "show/renderer_threads.h"
#include "show/startup.h"

namespace {

// The line's text, cut to fit a column.
std::string shortened(const char* text) {
    const std::string whole = text;
    return whole.size() <= 48 ? whole : whole.substr(0, 45) + "...";
}

// Prints the table of lines; returns whether every line held to 4.5:1 kept it.
bool print_figures(const SweepRequest& request, const SweepResult& result) {
    std::printf(
        "contrast of the timed lines against what lies under their glyphs, %.3f to %.3f s, %d frames,"
        " under %s\n",
        request.from, request.to, result.frames,
        request.under == layer_bit(Layer::pictures) ? "the pictures alone" : "every layer but the text");
    std::printf("%7s %9s %9s %12s  %-17s %s\n", "worst", "as drawn", "at (s)", "pixel", "colour", "line");
    bool all_kept = true;
    for (const LineFigures& line : result.lines) {
        const sf::Color c = line.cue->fill_colour;
        const LineColour colour{c.r, c.g, c.b, c.a};
        char rgba[20];
        std::snprintf(rgba, sizeof rgba, "%d,%d,%d,%d", c.r, c.g, c.b, c.a);
        if (!line.worst.measured) {
            std::printf("%7s %9s %9s %12s  %-17s %s  (no pixel on screen)\n", "-", "-", "-", "-", rgba,
                        shortened(line.cue->text).c_str());
            continue;
        }
        const bool held = held_to_least_contrast(colour);
        const bool kept = line.worst.ratio >= least_contrast;
        all_kept        = all_kept && (kept || !held);
        char where[48];
        std::snprintf(where, sizeof where, "(%zu, %zu)", line.worst.pixel % capture_width,
                      line.worst.pixel / capture_width);
        std::printf("%7.2f %9.2f %9.3f %12s  %-17s %s%s\n", line.worst.ratio, line.worst.as_drawn, line.worst.seconds,
                    where, rgba, shortened(line.cue->text).c_str(),
                    !held  ? "  (faint: reported only)"
                    : kept ? ""
                           : "  BELOW 4.5:1");
    }
    if (result.stray_pixels) {
        std::printf("%zu pixels of text drawn outside the lines measured, first at %.3f s\n", result.stray_pixels,
                    result.stray_seconds);
    }
    return all_kept && result.stray_pixels == 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Measure how the show's timed lines stand out from what lies under their glyphs", "ignite-contrast");
    SweepRequest request;
    describe_sweep_command_line(app, request);
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }
    set_up_heap();
    ask_for_renderer_threads();
    ShowResources show;
    sf::RenderTexture target;
    if (const auto status = load_show_offscreen(show, target, "ignite-contrast")) {
        return *status;
    }
    ShowAssets assets = show_assets(show);
    return print_figures(request, sweep_contrast(target, assets, request)) ? 0 : 1;
}
