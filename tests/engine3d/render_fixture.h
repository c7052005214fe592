#pragma once

// A 1920 x 1080 offscreen target and bob pictures for drawing tests; needs a display (Xvfb).

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <ostream>
#include <vector>

#include "common/bob_pictures.h"
#include "engine3d/records.h"

struct RenderFixture {
    RenderFixture();

    // The target cleared to opaque black.
    sf::RenderTexture& cleared();
    sf::Image image();

    // Where model point `p`, unrotated, lands on the screen, in whole pixels.
    static sf::Vector2u pixel_of(Point3 p);

    sf::RenderTexture target;
    sf::Texture white;                     // 100 x 100 white, the picture of every bob sprite
    std::vector<sf::Sprite> bob_pictures;  // white, origin at their middle; one a picture selector
    BobSprites bob_sprites{};              // the sprites above by selector
};

namespace sf {
// Colours in test messages as (r, g, b, a).
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace sf

// One fixture for the whole test program, made on first use; GL resources are never torn down mid-run.
RenderFixture& shared_render_fixture();
