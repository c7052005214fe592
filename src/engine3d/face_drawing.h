#pragma once

// Puts one model on the screen: its visible faces in table order (farthest first), each by its kind.

#include <SFML/Graphics/RenderTarget.hpp>

#include "common/bob_pictures.h"
#include "engine3d/face_shading.h"
#include "engine3d/records.h"

constexpr Rgba outline_red{255, 0, 0, 255};  // the colour of every outline as made

// Draws every face of `faces` whose `visible` is 1: depth-shaded polygons for the two polygon kinds, closed
// outlines in `outline_colour` for lines, a circle or picture at every vertex of a bob and at the middle of a single
// bob. The point tables are those filled for the same model in the same frame. Faces that reach outside the
// model's tables or touch a point at or behind the eye plane are left out.
void draw_faces(sf::RenderTarget& target, const FaceTable& faces, const MaterialTable& materials,
                const PointTable& projected_points, const PointTable& centroids, const PointTable& rotated_points,
                const BobSprites& bob_sprites, Rgba outline_colour = outline_red);
