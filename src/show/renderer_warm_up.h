#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <vector>

#include "show/show.h"

// The software renderer compiles code for each new way of drawing (a kind of texture and filtering, a blend, an
// untextured shape, a glyph page) the first time a frame asks for it, and that frame then runs late by tens of
// milliseconds. The warm-up asks for every one of them while the show loads.

// A moment at which one of the timeline's blocks draws something of its own: an object scene, the bars, a call of
// the dial, a line of each character size.
struct WarmUpMoment {
    Block block;
    float show_time;  // seconds
};

// One moment inside each object scene's window, each window of the bars and of the dial, and the first line of
// each character size of the words and of the credits, from the script's own tables.
std::vector<WarmUpMoment> warm_up_moments();

// Draws every picture of the show, small and in each way a frame may draw it, and the cross-fade of two pictures
// in one pass where the renderer has shaders, then runs the blocks at each warm-up
// moment through a view that shrinks the show into a corner of `target`, and clears `target` to black. Everything
// the drawing set is put back as it was: no frame after it differs, and nothing is presented or sounded.
void warm_up_renderer(sf::RenderTarget& target, const ShowAssets& show);
