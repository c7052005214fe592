#pragma once

// Puts one model on the screen: its visible faces in table order (farthest first), each by its kind.

#include <SFML/Graphics/RenderTarget.hpp>

#include "common/bob_pictures.h"
#include "engine3d/records.h"

// Draws every face of `faces` whose `visible` is 1: depth-shaded polygons for the two polygon kinds, closed
// red outlines for lines, a circle or picture at every vertex of a bob and at the middle of a single bob.
// The point tables are those filled for the same model in the same frame. Faces that reach outside the
// model's tables or touch a point at or behind the eye plane are left out.
void draw_faces(sf::RenderTarget& target, const FaceTable& faces, const MaterialTable& materials,
                const PointTable& projected_points, const PointTable& centroids, const PointTable& rotated_points,
                const BobSprites& bob_sprites);
