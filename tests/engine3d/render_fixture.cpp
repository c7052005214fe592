/*
 * Provides the shared fixture for drawing tests: a 1920 x 1080 render texture that is cleared to
 * black before drawing and copied out as an image afterwards. It also holds plain white 100 x 100
 * sprites, centred on their middle and filed by selector. pixel_of projects a model point with
 * eye_z and lens and then shifts it by the screen centre.
 */
#include "render_fixture.h"

#include <stdexcept>

#include "common/sfml_compat.h"
#include "engine3d/face_shading.h"
#include "engine3d/projection.h"

RenderFixture::RenderFixture() {
    if (!resize(target, {1920, 1080})) {
        throw std::runtime_error("cannot create a 1920 x 1080 render texture");
    }
    sf::Image picture;
    resize(picture, {100, 100}, sf::Color::White);
    if (!white.loadFromImage(picture)) {
        throw std::runtime_error("cannot make the bob texture");
    }
    // Every sprite is made before any pointer to one is taken. The vector must not be resized
    // after this, or the pointers in bob_sprites would dangle.
    bob_pictures.assign(bob_picture_count, sf::Sprite(white));
    for (int selector = 1; selector <= bob_picture_count; ++selector) {
        sf::Sprite& sprite = bob_pictures[static_cast<std::size_t>(selector - 1)];
        sprite.setOrigin({50, 50});
        // Selectors start at 1, so slot 0 of bob_sprites keeps its initial value.
        bob_sprites[selector] = &sprite;
    }
}

sf::RenderTexture& RenderFixture::cleared() {
    target.clear(sf::Color::Black);
    return target;
}

sf::Image RenderFixture::image() {
    // display() completes the drawing into the texture before its pixels are copied.
    target.display();
    return target.getTexture().copyToImage();
}

sf::Vector2u RenderFixture::pixel_of(Point3 p) {
    const ScreenPoint s = project_point(p, eye_z, lens);
    // The casts drop any fraction, so a projected offset of 12.7 becomes 12 pixels past the
    // centre.
    return sf::Vector2u(static_cast<unsigned>(s.x + screen_centre_x), static_cast<unsigned>(s.y + screen_centre_y));
}

RenderFixture& shared_render_fixture() {
    static RenderFixture* fixture = new RenderFixture();
    return *fixture;
}
