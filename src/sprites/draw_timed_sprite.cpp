/*
 * Places and fades a timed sprite for the show time, then draws it; outside its window nothing is
 * changed.
 */
#include "sprites/draw_timed_sprite.h"

#include "sprites/picture_drawing.h"

void draw_timed_sprite(sf::RenderTarget& target, sf::Sprite& sprite, PictureCatalogue& pictures, float show_time,
                       const SpriteTiming& timing, PictureCopy copy) {
    const SpriteFrame frame = timed_sprite_frame(timing, show_time);
    if (!frame.drawn) {
        return;
    }
    sprite.setPosition(static_cast<float>(frame.x), static_cast<float>(frame.y));
    sprite.setColor(sf::Color(255, 255, 255, frame.alpha));
    // The source is found by the sprite's address; a sprite not in the catalogue gets a null
    // texture.
    draw_picture(target, sprite, picture_source(pictures, sprite), copy);
}
