/*
 * Checks when a placement puts each texel on exactly one pixel, and that draw_picture and
 * copy_picture leave a render target with the pixels of an ordinary SFML draw. The fixture paints
 * a 200 x 120 striped background under every render, so blending, filtering or a shifted row shows
 * as a byte difference. Each test renders a plain top-row-first sprite as the reference, then the
 * same placement through the picture functions, and compares the whole RGBA target. Pictures kept
 * bottom row first are flipped images shown through upward_rect, and must match the plain
 * reference.
 */
#include "sprites/picture_drawing.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/sfml_compat.h"
#include "renderer_rounding.h"
#include "sprites/picture_copy.h"
#include "sprites/picture_rows.h"

namespace {

// One row of the lands_on_whole_pixels table; whole is the answer the function must give for this
// position, origin, scale and rotation.
struct Placement {
    const char* what;
    sf::Vector2f position;
    sf::Vector2f origin;
    sf::Vector2f scale;
    float rotation;
    bool whole;  // every texel lands on exactly one pixel
};

// In "whole pixels reached through the origin", 10.5 - 0.5 = 10 and 20.25 - 0.25 = 20, so the
// corner sits on a pixel even though the position does not. Scaled, mirrored and turned placements
// are expected to give false.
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
    resize(image, {64, 48});
    for (unsigned y = 0; y < 48; ++y) {
        for (unsigned x = 0; x < 64; ++x) {
            // When translucent, columns with x % 8 below 4 stay opaque and the next four get alpha
            // 90. The casts wrap each channel: x = 7 gives 259, kept as 3.
            const auto alpha = static_cast<std::uint8_t>(opaque || x % 8 < 4 ? 255 : 90);
            set_pixel(image, x, y,
                      sf::Color(static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 53),
                                static_cast<std::uint8_t>((x ^ y) * 29), alpha));
        }
    }
    return image;
}

class PictureDrawingRender : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp stops the test before any render if the target cannot be made.
        ASSERT_TRUE(resize(target, {200, 120}));
        sf::Image stripes;
        resize(stripes, {200, 120});
        for (unsigned y = 0; y < 120; ++y) {
            for (unsigned x = 0; x < 200; ++x) {
                // The colour changes every 3 columns and every 5 rows, so a one-pixel shift or a
                // blend with the picture changes the bytes.
                set_pixel(stripes, x, y, (x / 3 + y / 5) % 2 ? sf::Color(200, 30, 80) : sf::Color(20, 160, 240));
            }
        }
        ASSERT_TRUE(background_texture.loadFromImage(stripes));
        // Passing true resets the sprite's rectangle to the whole 200 x 120 texture.
        background.setTexture(background_texture, true);
    }

    // Each render starts from black plus the same background, so two renders are byte-equal only
    // if the draw left the same pixels; display must come before the texture is read back.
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
    // Declared after background_texture, so the texture exists before the sprite that refers to it
    // is built.
    sf::Sprite background{background_texture};
};

// The picture's texture, kept top row first as SFML keeps it, or bottom row first with the sprite showing it
// through the upward rectangle, as the catalogue keeps its full-screen pictures.
struct KeptPicture {
    sf::Texture texture;
    // Member order matters here too: the sprite is built from the texture declared above it.
    sf::Sprite sprite{texture};
};

// Flipping the image and showing it through upward_rect gives a texture kept bottom row first that
// should still look like the plain picture.
void keep(KeptPicture& kept, bool opaque, bool bottom_up) {
    sf::Image image = picture(opaque);
    if (bottom_up) {
        image.flipVertically();
    }
    ASSERT_TRUE(kept.texture.loadFromImage(image));
    // The reset sets the rectangle to the full texture; upward_rect then replaces it for
    // bottom-row-first pictures.
    kept.sprite.setTexture(kept.texture, true);
    if (bottom_up) {
        kept.sprite.setTextureRect(upward_rect(kept.texture.getSize()));
    }
}

struct DrawCase {
    const char* what;
    bool opaque_picture;
    bool smooth;
    // Below 255 the sprite's colour fades the whole picture over the background.
    std::uint8_t alpha;  // of the sprite's colour
    sf::Vector2f position;
    sf::Vector2f scale;
    float rotation;
    bool bottom_up = false;
};

// Whatever the shortcut taken, copied where the target allows it or drawn, the pixels are those of a plain draw,
// and the texture keeps its smoothing.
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
        {"opaque, partly off the target's corner", true, true, 255, {-20, -30}, {1, 1}, 0},
        {"opaque, partly off the target's far side", true, true, 255, {170, 100}, {1, 1}, 0},
        {"kept bottom row first, opaque, on whole pixels", true, true, 255, {30, 20}, {1, 1}, 0, true},
        {"kept bottom row first, partly off the target", true, true, 255, {150, -10}, {1, 1}, 0, true},
        {"kept bottom row first, fading", true, true, 200, {30, 20}, {1, 1}, 0, true},
        {"kept bottom row first, between pixels", true, false, 255, {30.5f, 20}, {1, 1}, 0, true},
        {"kept bottom row first, with translucent pixels", false, true, 255, {30, 20}, {1, 1}, 0, true},
    };
    for (const DrawCase& c : cases) {
        KeptPicture plain_picture;
        KeptPicture kept;
        keep(plain_picture, c.opaque_picture, false);
        keep(kept, c.opaque_picture, c.bottom_up);
        // Both sprites get the same placement. Origin 32, 24 is the centre, and adding it back to
        // the position makes c.position the top-left corner when unscaled and unturned: {30, 20}
        // gives position 62, 44.
        for (KeptPicture* p : {&plain_picture, &kept}) {
            p->texture.setSmooth(c.smooth);
            p->sprite.setOrigin({32, 24});
            p->sprite.setPosition(c.position + sf::Vector2f(32, 24));
            p->sprite.setScale(c.scale);
            set_rotation_degrees(p->sprite, c.rotation);
            p->sprite.setColor(sf::Color(255, 255, 255, c.alpha));
        }

        // The reference is always the top-row-first picture drawn the ordinary way, whatever the
        // case keeps.
        const sf::Image plain = render([&] { target.draw(plain_picture.sprite); });
        // Both settings must match the same reference, and smoothing must be as set before the
        // draw.
        for (const PictureCopy copy : {PictureCopy::allowed, PictureCopy::never}) {
            const char* how       = copy == PictureCopy::allowed ? ", copies allowed" : ", never copied";
            const sf::Image drawn = render([&] {
                draw_picture(target, kept.sprite, PictureSource{&kept.texture, c.opaque_picture}, copy);
            });
            // 200 * 120 * 4 is every RGBA byte of the target.
            EXPECT_EQ(std::memcmp(plain.getPixelsPtr(), drawn.getPixelsPtr(), 200 * 120 * 4), 0) << c.what << how;
            EXPECT_EQ(kept.texture.isSmooth(), c.smooth) << c.what << how;
        }
    }
}

// The tall background is kept half a row down and drawn on whole pixels; it must give the pixels of the picture
// drawn smooth half a row off the grid, as the show places it, wherever it stands, partly off the target included.
TEST_F(PictureDrawingRender, AHalfRowLowerPictureOnWholePixelsDrawsAsTheSmoothPictureHalfARowOff) {
    const sf::Image original = picture(true);
    sf::Texture smooth;
    ASSERT_TRUE(smooth.loadFromImage(original));
    smooth.setSmooth(true);
    sf::Sprite off_grid(smooth);
    // Origin 24.5 rows puts the reference half a row off the pixel grid, so smooth sampling mixes
    // neighbouring rows.
    off_grid.setOrigin({32, 24.5f});

    std::vector<std::uint8_t> lowered(original.getPixelsPtr(), original.getPixelsPtr() + 64 * 48 * 4);
    // half_row_lower mixes each row with the one below, so the lowered texture drawn on whole
    // pixels should give the mix that the half-row-off smooth reference samples.
    half_row_lower(lowered.data(), 64, 48);
    sf::Image lowered_image;
    resize(lowered_image, {64, 48}, lowered.data());
    lowered_image.flipVertically();
    sf::Texture kept;
    ASSERT_TRUE(kept.loadFromImage(lowered_image));
    kept.setSmooth(true);
    sf::Sprite on_grid(kept);
    on_grid.setTextureRect(upward_rect(kept.getSize()));
    // A whole-number origin keeps on_grid on whole pixels, unlike off_grid's 24.5.
    on_grid.setOrigin({32, 24});

    // With origin 32, 24, the place 170, 110 puts the corner at 138, 86, running past the 200 x
    // 120 target; 100, 3 puts it at 68, -21, above the top.
    const sf::Vector2f places[] = {{100, 60}, {100, 61}, {40, 10}, {170, 110}, {100, 3}};
    // Only near-equality is asked here: the largest difference may be at most the slack, not zero.
    const int slack             = renderer_rounding_slack();
    for (const std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{140}}) {
        for (const sf::Vector2f place : places) {
            off_grid.setPosition(place);
            on_grid.setPosition(place);
            off_grid.setColor(sf::Color(255, 255, 255, alpha));
            on_grid.setColor(sf::Color(255, 255, 255, alpha));
            const sf::Image plain = render([&] { target.draw(off_grid); });
            const sf::Image drawn = render([&] {
                draw_picture(target, on_grid, PictureSource{&kept, true}, PictureCopy::allowed);
            });
            EXPECT_LE(largest_difference(plain, drawn), slack)
                << "at " << place.x << ", " << place.y << ", alpha " << int{alpha};
        }
    }
}

// The copy itself, either way the texture is kept: each texel lands on its pixel, the rest of the target is left as
// it was, and the target draws on as before.
TEST_F(PictureDrawingRender, CopiesTexelsOntoTheirPixelsEitherWayUp) {
    // -10, 90 runs off the left and bottom (90 + 48 = 138 rows); 150, -5 runs off the right (150 +
    // 64 = 214) and the top.
    const sf::Vector2i corners[] = {{30, 20}, {0, 0}, {-10, 90}, {150, -5}};
    for (const bool bottom_up : {false, true}) {
        for (const sf::Vector2i corner : corners) {
            KeptPicture plain_picture;
            KeptPicture kept;
            keep(plain_picture, true, false);
            keep(kept, true, bottom_up);
            plain_picture.sprite.setPosition(sf::Vector2f(corner));
            // The reference uses BlendNone so texels replace the background's pixels, as a copy
            // does.
            sf::RenderStates unblended;
            unblended.blendMode = sf::BlendNone;
            sf::RectangleShape after_it({20, 20});
            after_it.setPosition({60, 40});
            // The half-transparent square drawn after the picture shows that the target still
            // draws and blends as usual once the copy is done.
            after_it.setFillColor(sf::Color(255, 255, 0, 128));

            const sf::Image plain  = render([&] {
                target.draw(plain_picture.sprite, unblended);
                target.draw(after_it);
            });
            bool copied            = false;
            const sf::Image drawn  = render([&] {
                // Every corner here leaves part of the picture on the target, so copy_picture is
                // expected to report a copy.
                copied = copy_picture(target, kept.texture, bottom_up, corner);
                target.draw(after_it);
            });
            const std::string what = std::string(bottom_up ? "bottom row first" : "top row first") + " at " +
                                     std::to_string(corner.x) + ", " + std::to_string(corner.y);
            EXPECT_TRUE(copied) << what;
            EXPECT_EQ(std::memcmp(plain.getPixelsPtr(), drawn.getPixelsPtr(), 200 * 120 * 4), 0) << what;
        }
    }
}

// Through a view that scales, texels no longer land one to a pixel, and the picture keeps its filtering, either way
// its texture is kept.
TEST_F(PictureDrawingRender, KeepsFilteringThroughAScalingView) {
    for (const bool bottom_up : {false, true}) {
        KeptPicture plain_picture;
        KeptPicture kept;
        keep(plain_picture, true, false);
        keep(kept, true, bottom_up);
        for (KeptPicture* p : {&plain_picture, &kept}) {
            p->texture.setSmooth(true);
            p->sprite.setPosition({30, 20});
        }
        // A 100 x 60 view on a 200 x 120 target maps each unit to two pixels, so texels stop
        // landing one to a pixel.
        target.setView(sf::View(sf::FloatRect({0, 0}, {100, 60})));
        EXPECT_FALSE(view_is_pixel_exact(target));
        const sf::Image plain = render([&] { target.draw(plain_picture.sprite); });
        const sf::Image drawn = render([&] {
            draw_picture(target, kept.sprite, PictureSource{&kept.texture, true}, PictureCopy::allowed);
        });
        EXPECT_EQ(std::memcmp(plain.getPixelsPtr(), drawn.getPixelsPtr(), 200 * 120 * 4), 0) << bottom_up;
        // The default view maps units to pixels one to one, so view_is_pixel_exact must report
        // true again.
        target.setView(target.getDefaultView());
        EXPECT_TRUE(view_is_pixel_exact(target));
    }
}

}  // namespace
