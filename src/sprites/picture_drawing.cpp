#include "sprites/picture_drawing.h"

#include <cmath>

namespace {

bool whole(float value) {
    return std::floor(value) == value;
}

}  // namespace

bool lands_on_whole_pixels(sf::Vector2f position, sf::Vector2f origin, sf::Vector2f scale, float rotation) {
    return scale.x == 1.0f && scale.y == 1.0f && rotation == 0.0f && whole(position.x - origin.x) &&
           whole(position.y - origin.y);
}

bool view_is_pixel_exact(const sf::RenderTarget& target) {
    const sf::View& view       = target.getView();
    const sf::Vector2f size    = sf::Vector2f(target.getSize());
    const sf::FloatRect& ports = view.getViewport();
    return view.getSize() == size && view.getCenter() == size / 2.0f && view.getRotation() == 0.0f &&
           ports == sf::FloatRect(0, 0, 1, 1);
}

void draw_picture(sf::RenderTarget& target, const sf::Sprite& sprite, const PictureSource& source) {
    sf::RenderStates states = sf::RenderStates::Default;
    sf::Texture* texture    = source.texture;
    if (texture == nullptr || sprite.getTexture() != texture) {
        target.draw(sprite, states);
        return;
    }
    if (source.opaque && sprite.getColor().a == 255) {
        states.blendMode = sf::BlendNone;
    }
    const bool unfiltered =
        texture->isSmooth() &&
        lands_on_whole_pixels(sprite.getPosition(), sprite.getOrigin(), sprite.getScale(), sprite.getRotation()) &&
        view_is_pixel_exact(target);
    if (unfiltered) {
        texture->setSmooth(false);
    }
    target.draw(sprite, states);
    if (unfiltered) {
        texture->setSmooth(true);
    }
}
