#include "sprites/picture_drawing.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cstring>
#include <memory>

namespace {

struct Placement {
    const char* what;
    sf::Vector2f position;
    sf::Vector2f origin;
    sf::Vector2f scale;
    float rotation;
    bool whole;  // every texel lands on exactly one pixel
};

const Placement placements[] = {
    {"own size on whole pixels", {960, 540}, {960, 540}, {1, 1}, 0, true},
    {"whole pixels reached through the origin", {10.5f, 20.25f}, {0.5f, 0.25f}, {1, 1}, 0, true},
    {"half a pixel off across", {960.5f, 540}, {960, 540}, {1, 1}, 0, false},
    {"half a pixel off down", {960, 540}, {960, 539.5f}, {1, 1}, 0, false},
    {"doubled", {960, 540}, {960, 540}, {2, 2}, 0, false},
    {"halved across only", {960, 540}, {960, 540}, {0.5f, 1}, 0, false},
    {"mirrored", {960, 540}, {960, 540}, {-1, 1}, 0, false},
    {"turned", {960, 540}, {960, 540}, {1, 1}, 90, false},
};

TEST(PictureDrawing, TellsPlacementsThatPutEachTexelOnOnePixel) {
    for (const Placement& p : placements) {
        EXPECT_EQ(lands_on_whole_pixels(p.position, p.origin, p.scale, p.rotation), p.whole) << p.what;
    }
}

// A 64 x 48 picture of hard colour steps, opaque or with translucent stripes, over a striped background, so
// that any change of filtering or blending shows in the pixels.
sf::Image picture(bool opaque) {
    sf::Image image;
    image.create(64, 48);
    for (unsigned y = 0; y < 48; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
            const auto alpha = static_cast<sf::Uint8>(opaque || x % 8 < 4 ? 255 : 90);
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(x * 37), static_cast<sf::Uint8>(y * 53),
                                     static_cast<sf::Uint8>((x ^ y) * 29), alpha));
        }
    }
    return image;
}

class PictureDrawingRender : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.create(200, 120));
        sf::Image stripes;
        stripes.create(200, 120);
        for (unsigned y = 0; y < 120; ++y) {
            for (unsigned x = 0; x < 200; ++x) {
                stripes.setPixel(x, y, (x / 3 + y / 5) % 2 ? sf::Color(200, 30, 80) : sf::Color(20, 160, 240));
            }
        }
        ASSERT_TRUE(background_texture.loadFromImage(stripes));
        background.setTexture(background_texture, true);
    }

    template <typename Draw>
    sf::Image render(Draw&& draw) {
        target.clear(sf::Color::Black);
        target.draw(background);
        draw();
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
    sf::Texture background_texture;
    sf::Sprite background;
};

struct DrawCase {
    const char* what;
    bool opaque_picture;
    bool smooth;
    sf::Uint8 alpha;  // of the sprite's colour
    sf::Vector2f position;
    sf::Vector2f scale;
    float rotation;
};

// Whatever the shortcut taken, the pixels are those of a plain draw, and the texture keeps its smoothing.
TEST_F(PictureDrawingRender, DrawsThePixelsOfAPlainDraw) {
    const DrawCase cases[] = {
        {"opaque, at alpha 255, on whole pixels", true, true, 255, {30, 20}, {1, 1}, 0},
        {"opaque, at alpha 255, between pixels", true, true, 255, {30.5f, 20.25f}, {1, 1}, 0},
        {"opaque, fading", true, true, 200, {30, 20}, {1, 1}, 0},
        {"opaque, scaled up and turned", true, true, 255, {100, 60}, {2.5f, 2.5f}, 15},
        {"opaque, scaled down", true, true, 255, {30, 20}, {0.5f, 0.5f}, 0},
        {"with translucent pixels, at alpha 255, on whole pixels", false, true, 255, {30, 20}, {1, 1}, 0},
        {"with translucent pixels, fading", false, true, 120, {30.5f, 20}, {1, 1}, 0},
        {"opaque, unsmoothed, on whole pixels", true, false, 255, {30, 20}, {1, 1}, 0},
    };
    for (const DrawCase& c : cases) {
        sf::Texture texture;
        ASSERT_TRUE(texture.loadFromImage(picture(c.opaque_picture)));
        texture.setSmooth(c.smooth);
        sf::Sprite sprite(texture);
        sprite.setOrigin(32, 24);
        sprite.setPosition(c.position + sf::Vector2f(32, 24));
        sprite.setScale(c.scale);
        sprite.setRotation(c.rotation);
        sprite.setColor(sf::Color(255, 255, 255, c.alpha));

        const sf::Image plain = render([&] { target.draw(sprite); });
        const sf::Image drawn = render([&] {
            draw_picture(target, sprite, PictureSource{&texture, c.opaque_picture});
        });
        EXPECT_EQ(std::memcmp(plain.getPixelsPtr(), drawn.getPixelsPtr(), 200 * 120 * 4), 0) << c.what;
        EXPECT_EQ(texture.isSmooth(), c.smooth) << c.what;
    }
}

// Through a view that scales, texels no longer land one to a pixel, and the picture keeps its filtering.
TEST_F(PictureDrawingRender, KeepsFilteringThroughAScalingView) {
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(picture(true)));
    texture.setSmooth(true);
    sf::Sprite sprite(texture);
    sprite.setPosition(30, 20);
    target.setView(sf::View(sf::FloatRect(0, 0, 100, 60)));
    EXPECT_FALSE(view_is_pixel_exact(target));
    const sf::Image plain = render([&] { target.draw(sprite); });
    const sf::Image drawn = render([&] { draw_picture(target, sprite, PictureSource{&texture, true}); });
    EXPECT_EQ(std::memcmp(plain.getPixelsPtr(), drawn.getPixelsPtr(), 200 * 120 * 4), 0);
    target.setView(target.getDefaultView());
    EXPECT_TRUE(view_is_pixel_exact(target));
}

}  // namespace
