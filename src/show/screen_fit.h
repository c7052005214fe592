#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

#include "common/screen.h"

// Where the show's 1920 x 1080 picture goes in a window of another size, as fractions of the window: scaled
// uniformly to the largest size that fits, centred, with the spare sides left to the clear's black.
struct ShowViewport {
    float left   = 0;
    float top    = 0;
    float width  = 1;
    float height = 1;
};

ShowViewport letterbox_viewport(unsigned window_width, unsigned window_height);

// Fits the show into `target`. A target of exactly 1920 x 1080 keeps its default view, so every pixel is
// drawn as the show was made; any other gets a view of the whole show in its letterbox viewport.
void fit_show_to(sf::RenderTarget& target);
