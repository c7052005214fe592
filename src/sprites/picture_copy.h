#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <optional>

// Whether a target may take an opaque picture that lands texel for pixel as a framebuffer copy (copy_picture)
// instead of a draw; chosen by whoever owns the target. The renderer copies a blit as plain memory only into an
// offscreen target, whose rows are kept as the pictures' are. Into a window it draws the blit with shaders of its
// own, compiled at the first copy (long enough on the software renderer to drop a frame in the middle of the show)
// and little cheaper than drawing the picture unblended, so a window gets its pictures drawn (figures:
// docs/performance-changes.md).
enum class PictureCopy {
    never,    // every picture is drawn: a window
    allowed,  // a picture that may be copied is copied: an offscreen target
};

// A copy between framebuffers, as glBlitFramebuffer takes it: the source and destination rectangles as corners
// (x0, y0) and (x1, y1), rows counted upward from the bottom; a destination with y1 < y0 turns the rows over.
struct BlitRectangles {
    int source_x0, source_y0, source_x1, source_y1;
    int target_x0, target_y0, target_x1, target_y1;
};

// The part of a picture of `picture` texels, top-left corner at `corner` (pixels, y down), that lands on a target
// of `target` pixels, as a blit: cut to the target beforehand, since the renderer copies only a blit that lies
// wholly inside both framebuffers and draws any other. Nothing when no pixel of the picture lands on the target.
std::optional<BlitRectangles> copy_rectangles(sf::Vector2u picture, sf::Vector2u target, sf::Vector2i corner,
                                              bool bottom_up);

// Copies every texel of `texture` onto the target, one texel to a pixel, with the picture's top-left corner at
// `corner` (target pixels, y down): the pixels of an opaque picture drawn white at alpha 255, unblended and
// unfiltered, made by a framebuffer blit instead of the fragment pipeline. A texture kept bottom row first is
// copied row for row onto a target that keeps its rows the same way, which the software renderer does as a
// plain memory copy; one kept top row first is turned over on the way.
//
// Returns false, having drawn nothing, when the renderer offers no framebuffer blit or cannot read the texture
// through a framebuffer; the caller then draws the picture.
bool copy_picture(sf::RenderTarget& target, const sf::Texture& texture, bool bottom_up, sf::Vector2i corner);
