#include "engine3d/object_scenes.h"

void run_object_scenes(sf::RenderTarget& /*target*/, ModelStore& /*store*/, PictureCatalogue& /*pictures*/,
                       float /*show_time*/) {}
