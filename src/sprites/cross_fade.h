#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>

#include "sprites/picture_catalogue.h"

// Two opaque pictures, one fading out and one fading in over it, drawn in one draw whose fragment shader samples
// both and mixes them: the software renderer then makes one pass over the screen instead of two blended ones, each
// of which costs it a large share of a frame at 1920 x 1080 (figures: docs/performance-changes.md). The shader works
// out what the two draws would leave on a black frame, rounding as the renderer's 8-bit blending rounds each of them.
class CrossFadeShader {
public:
    // Compiles the shader, saying nothing; false where the renderer has no shaders or the shader does not compile,
    // and the pictures are then drawn one after the other. Done while the show loads, not in a frame.
    bool load();

    bool ready() const { return ready_; }

    // Draws `over` over `under`, each as it stands (its place, scale, texture rectangle and colour) and as the
    // catalogue's `*_source` says, onto a target that holds nothing but black where they land, as the two draws
    // of draw_picture would, in one pass. False, having drawn nothing, when the shader is not ready or the two
    // cannot be drawn in one pass (see plan_cross_fade).
    bool draw(sf::RenderTarget& target, const sf::Sprite& under, const PictureSource& under_source,
              const sf::Sprite& over, const PictureSource& over_source);

private:
    sf::Shader shader_;
    bool ready_ = false;
};
