#pragma once

// Rotation of a model's vertices about the three axes and their perspective projection to the screen plane.
// Single-precision throughout, except the sines and cosines, which are taken in double precision.

#include "engine3d/records.h"

constexpr float eye_z = -2104.0f;   // eye plane, model units
constexpr float lens  = -14220.0f;  // projection factor, model units

// Sines and cosines of a scene's three angles, taken once per scene and frame.
struct Rotation {
    float sin_x = 0.0f;
    float cos_x = 1.0f;
    float sin_y = 0.0f;
    float cos_y = 1.0f;
    float sin_z = 0.0f;
    float cos_z = 1.0f;
};

// A projected vertex, in pixels from the screen centre; y grows downwards.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// Angles in degrees.
Rotation prepare_rotation(float angle_x, float angle_y, float angle_z);

// About X by angle_x, then about Y by angle_y, then about Z by angle_z.
Point3 rotate_point(const Rotation& rotation, Point3 point);

// The screen position of a rotated point, measured from the screen centre.
ScreenPoint project_point(Point3 point, float eye, float lens_factor);

// Rotates vertices 1 to n of `vertices` (n from its header) into `rotated_points`, setting its entry 0 to
// (n, smallest z, largest z), then projects them into the x and y of `projected_points`.
void transform_vertices(const Rotation& rotation, const PointTable& vertices, PointTable& rotated_points,
                        PointTable& projected_points);
