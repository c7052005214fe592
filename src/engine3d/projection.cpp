#include "engine3d/projection.h"

#include <cmath>

namespace {

constexpr float pi_float        = 3.1415927f;  // pi as the angle conversion uses it
constexpr float no_depth_yet_max = -10000.0f;   // start of the running maximum of rotated z
constexpr float no_depth_yet_min = 10000.0f;    // start of the running minimum of rotated z

// Degrees to radians in single precision, multiplying before dividing; sine and cosine of that float are then
// taken in double precision and rounded back to float.
void sine_and_cosine(float degrees, float& sine, float& cosine) {
    const float radians = degrees * pi_float / 180.0f;
    sine                = static_cast<float>(std::sin(static_cast<double>(radians)));
    cosine              = static_cast<float>(std::cos(static_cast<double>(radians)));
}

}  // namespace

Rotation prepare_rotation(float angle_x, float angle_y, float angle_z) {
    Rotation rotation;
    sine_and_cosine(angle_x, rotation.sin_x, rotation.cos_x);
    sine_and_cosine(angle_y, rotation.sin_y, rotation.cos_y);
    sine_and_cosine(angle_z, rotation.sin_z, rotation.cos_z);
    return rotation;
}

Point3 rotate_point(const Rotation& r, Point3 p) {
    const float y1 = p.y * r.cos_x - p.z * r.sin_x;
    const float z1 = p.y * r.sin_x + p.z * r.cos_x;
    const float x2 = p.x * r.cos_y + z1 * r.sin_y;
    const float z2 = z1 * r.cos_y - p.x * r.sin_y;
    const float x3 = x2 * r.cos_z - y1 * r.sin_z;
    const float y3 = x2 * r.sin_z + y1 * r.cos_z;
    return Point3{x3, y3, z2};
}

ScreenPoint project_point(Point3 p, float eye, float lens_factor) {
    // Left to right: divide by the distance from the eye plane, multiply by (lens - coordinate), divide by 10.
    const float depth = eye - p.z;
    return ScreenPoint{p.x / depth * (lens_factor - p.x) / 10.0f, p.y / depth * (lens_factor - p.y) / 10.0f};
}

void transform_vertices(const Rotation& rotation, const PointTable& vertices, PointTable& rotated_points,
                        PointTable& projected_points) {
    const int count = static_cast<int>(vertices[0].x);
    Point3& range   = rotated_points[0];
    range.x         = static_cast<float>(count);
    float largest   = no_depth_yet_max;
    float smallest  = no_depth_yet_min;
    for (int k = 1; k <= count; ++k) {
        const Point3 turned = rotate_point(rotation, vertices[k]);
        rotated_points[k]   = turned;
        if (turned.z > largest) {
            largest = range.z = turned.z;
        }
        if (smallest > turned.z) {
            smallest = range.y = turned.z;
        }
    }
    for (int k = 1; k <= count; ++k) {
        const ScreenPoint screen = project_point(rotated_points[k], eye_z, lens);
        projected_points[k].x    = screen.x;
        projected_points[k].y    = screen.y;
    }
}
