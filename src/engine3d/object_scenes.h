#pragma once

#include <SFML/Graphics/RenderTarget.hpp>

struct ModelStore;
struct PictureCatalogue;

// Block B: the eleven object scenes, each inside its own window, in table order.
void run_object_scenes(sf::RenderTarget& target, ModelStore& store, PictureCatalogue& pictures, float show_time);
