#pragma once

// Painter's order and visibility of a model's faces, prepared every frame after its vertices are transformed.

#include "engine3d/projection.h"
#include "engine3d/records.h"

// Centroid of every face from `rotated_points` into `centroids`; entry 0 x becomes the face count.
void face_centroids(const FaceTable& faces, const PointTable& rotated_points, PointTable& centroids);

// What one sort did.
struct SortWork {
    int passes = 0;
    int swaps  = 0;
};

// Bubble sort on centroid z, farthest first, from the order the tables are in; stops after a pass without a
// swap. `faces` and `normal_faces` swap references, `centroids` swaps values, so all three stay in step.
SortWork sort_faces(FaceTable& faces, FaceTable& normal_faces, PointTable& centroids);

// Twice the signed area of the screen triangle p1, p2, p3; negative when it turns counter-clockwise on the
// screen (y downwards).
float winding_value(ScreenPoint p1, ScreenPoint p2, ScreenPoint p3);

// Sets `visible` of every face and its normal record by kind: always for doublesided, line, bob and singlebob;
// for singlesided when its first three projected vertices turn counter-clockwise; never touched for the rest.
void mark_visible_faces(FaceTable& faces, FaceTable& normal_faces, const PointTable& projected_points);
