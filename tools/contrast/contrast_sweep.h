#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "contrast.h"
#include "offscreen/offscreen.h"
#include "text/text_cue.h"

// What to measure: the frames of a steady 60 frames-per-second run from `from` to `to` seconds, both
// included, every `every`-th of them and always the last; each line against the frame drawn with the layers
// `under` only.
struct SweepRequest {
    double from    = 0;
    double to      = 0;
    int every      = 1;
    LayerSet under = all_layers & ~layer_bit(Layer::text);
};

// One timed line of the show and the worst it met.
struct LineFigures {
    const TextCue* cue = nullptr;
    int frames         = 0;  // frames of the sweep that drew it
    LineWorst worst;
};

struct SweepResult {
    std::vector<LineFigures> lines;  // every line drawn in the sweep, in the order of the show's text tables
    int frames = 0;
    // Pixels the text layer changed outside the glyphs of every line measured, over all frames: text that
    // was drawn but not measured. The first frame that had any.
    std::size_t stray_pixels = 0;
    double stray_seconds     = 0;
};

// The tool's command line, "--from S --to S [--every N] [--under pictures]", read into `request`.
void describe_sweep_command_line(CLI::App& app, SweepRequest& request);

// Renders every frame of the request twice into `target`, with the text layer and with the layers `under`
// alone, and measures each line drawn against the pixels its glyphs cover in the frame without the text.
// `target` must be capture_width x capture_height.
SweepResult sweep_contrast(sf::RenderTexture& target, ShowAssets& show, const SweepRequest& request);
