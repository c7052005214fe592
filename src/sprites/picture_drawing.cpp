/*
 * Draws a catalogue picture's sprite with the pixels a plain draw would give, by the cheapest
 * route the placement allows. draw_picture checks whether the sprite lands texel for pixel
 * (lands_on_whole_pixels and view_is_pixel_exact) and whether it shows its whole texture
 * (shows_whole_texture). It then tries copy_picture, falls back to an unblended draw for opaque
 * pictures, and turns smoothing off only for the length of its own draw.
 */
#include "sprites/picture_drawing.h"

#include <cmath>

#include "common/sfml_compat.h"

namespace {

bool whole(float value) {
    return std::floor(value) == value;
}

// How a sprite shows the whole of its texture, if it does: downward (row 0 at the top, as SFML shows a texture) or
// upward, through upward_rect (row 0 at the bottom). A copy of the texture with its rows in that order has the
// pixels of the sprite's draw.
enum class WholeTexture { no, downward, upward };

WholeTexture shows_whole_texture(const sf::Sprite& sprite, const sf::Texture& texture) {
    const sf::IntRect rect = sprite.getTextureRect();
    if (rect == sf::IntRect(sf::Vector2i(), sf::Vector2i(texture.getSize()))) {
        return WholeTexture::downward;
    }
    // A texture of 4 by 3 shows upward through the rectangle from (0, 3) with size (4, -3).
    return rect == upward_rect(texture.getSize()) ? WholeTexture::upward : WholeTexture::no;
}

}  // namespace

sf::IntRect upward_rect(sf::Vector2u size) {
    const auto width  = static_cast<int>(size.x);
    const auto height = static_cast<int>(size.y);
    return {{0, height}, {width, -height}};
}

bool lands_on_whole_pixels(sf::Vector2f position, sf::Vector2f origin, sf::Vector2f scale, float rotation) {
    return scale.x == 1.0f && scale.y == 1.0f && rotation == 0.0f && whole(position.x - origin.x) &&
           whole(position.y - origin.y);
}

bool view_is_pixel_exact(const sf::RenderTarget& target) {
    const sf::View& view       = target.getView();
    const sf::Vector2f size    = sf::Vector2f(target.getSize());
    const sf::FloatRect& ports = view.getViewport();
    // A target of 800 by 600 needs a view 800 by 600 centred on (400, 300), filling the whole
    // viewport.
    return view.getSize() == size && view.getCenter() == size / 2.0f && rotation_degrees(view) == 0.0f &&
           ports == sf::FloatRect({0, 0}, {1, 1});
}

void draw_picture(sf::RenderTarget& target, const sf::Sprite& sprite, const PictureSource& source, PictureCopy copy) {
    sf::RenderStates states = sf::RenderStates::Default;
    sf::Texture* texture    = source.texture;
    // A sprite on a texture other than the source's, or a source with no texture, gets a plain
    // draw.
    if (texture == nullptr || texture_of(sprite) != texture) {
        target.draw(sprite, states);
        return;
    }
    const bool on_whole_pixels =
        lands_on_whole_pixels(sprite.getPosition(), sprite.getOrigin(), sprite.getScale(), rotation_degrees(sprite)) &&
        view_is_pixel_exact(target);
    const WholeTexture whole = shows_whole_texture(sprite, *texture);
    if (source.opaque && sprite.getColor() == sf::Color::White && on_whole_pixels && copy == PictureCopy::allowed &&
        whole != WholeTexture::no) {
        // The corner is whole here because on_whole_pixels held, so the conversion to int loses
        // nothing.
        const sf::Vector2f corner = sprite.getPosition() - sprite.getOrigin();
        if (copy_picture(target, *texture, whole == WholeTexture::upward, sf::Vector2i(corner))) {
            return;
        }
    }
    // Also reached when copying is not allowed or copy_picture returns false.
    if (source.opaque && sprite.getColor().a == 255) {
        states.blendMode = sf::BlendNone;
    }
    // The texture may be shared, so its smoothing is set back right after this draw.
    const bool unfiltered = texture->isSmooth() && on_whole_pixels;
    if (unfiltered) {
        texture->setSmooth(false);
    }
    target.draw(sprite, states);
    if (unfiltered) {
        texture->setSmooth(true);
    }
}
