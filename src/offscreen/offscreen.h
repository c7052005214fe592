#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <optional>

#include "common/screen.h"
#include "offscreen/capture_size.h"
#include "show/show.h"
#include "show/steady_run.h"

constexpr unsigned capture_width  = show_width;  // pixels, the show's own mode
constexpr unsigned capture_height = show_height;

struct ShowResources;

// Makes `target` an offscreen frame of `size` for the loaded `show`, which then copies its pictures into it where it
// may. At any size but the show's own, the show is drawn into it through a view, letterboxed as on a screen of that
// size, with its pictures filtered smoothly and its captions' glyphs rendered for that size.
// False, having written one line on the error stream for the program `program`, when it cannot be made.
bool make_capture_target(sf::RenderTexture& target, ShowResources& show, CaptureSize size, const char* program);

// Loads the show as the show does, its failure lines on standard output. Nothing when it is ready; otherwise the
// exit status to end the program with.
std::optional<int> load_show_or_status(ShowResources& show);

// Loads the show as load_show_or_status does and makes `target` an offscreen frame of `size`. Nothing when both
// are ready; otherwise the exit status to end the program `program` with, after one line on the error stream for
// a target that could not be made.
std::optional<int> load_show_offscreen(ShowResources& show, sf::RenderTexture& target, const char* program,
                                       CaptureSize size = {});

// Renders one frame of the show into `target` through the live frame loop's own frame drawing, and presents it.
// `spin_angle` is the angle the bars and the dial read in that frame. Blocks of the layers left out of `layers`
// are skipped, and the rest draw as they would in the whole frame.
void render_frame(sf::RenderTexture& target, ShowAssets& show, float show_time, int spin_angle,
                  LayerSet layers = all_layers);
