/*
 * Sets a sprite's position and alpha from its timed frame, and only inside the frame's time
 * window.
 */
#include "sprites/place_timed_sprite.h"

bool place_timed_sprite(sf::Sprite& sprite, float show_time, const SpriteTiming& timing) {
    const SpriteFrame frame = timed_sprite_frame(timing, show_time);
    if (!frame.drawn) {
        return false;
    }
    sprite.setPosition({static_cast<float>(frame.x), static_cast<float>(frame.y)});
    sprite.setColor(sf::Color(255, 255, 255, frame.alpha));
    return true;
}
