#pragma once

#include <SFML/Graphics/Sprite.hpp>

#include "sprites/timed_sprite.h"

// Sets `sprite` as it stands at `show_time`: inside its time window its position, then its colour (white with the
// frame's alpha), and true, for the caller to draw it; outside it the sprite is left untouched, and false. Origin,
// scale and rotation are the caller's.
bool place_timed_sprite(sf::Sprite& sprite, float show_time, const SpriteTiming& timing);
