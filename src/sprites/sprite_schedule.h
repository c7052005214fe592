#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

struct PictureCatalogue;

// Block A: the timed picture cues, in draw order.
void draw_sprite_schedule(sf::RenderTarget& target, PictureCatalogue& pictures, float show_time);
