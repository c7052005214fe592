#include "effects/bars.h"

void draw_bars(sf::RenderTarget& /*target*/, int /*spin_angle*/, float /*show_time*/) {}
