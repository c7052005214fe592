#include "sprites/sprite_schedule.h"

void draw_sprite_schedule(sf::RenderTarget& /*target*/, PictureCatalogue& /*pictures*/, float /*show_time*/) {}
