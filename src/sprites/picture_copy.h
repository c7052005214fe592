#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>

// Copies every texel of `texture` onto the target, one texel to a pixel, with the picture's top-left corner at
// `corner` (target pixels, y down): the pixels of an opaque picture drawn white at alpha 255, unblended and
// unfiltered, made by a framebuffer blit instead of the fragment pipeline. A texture kept bottom row first is
// copied row for row onto a target that keeps its rows the same way, which the software renderer does as a
// plain memory copy; one kept top row first is turned over on the way.
//
// Returns false, having drawn nothing, when the renderer offers no framebuffer blit or cannot read the texture
// through a framebuffer; the caller then draws the picture.
bool copy_picture(sf::RenderTarget& target, const sf::Texture& texture, bool bottom_up, sf::Vector2i corner);
