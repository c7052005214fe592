#include "engine3d/face_shading.h"

#include <cmath>

namespace {

constexpr double channel_limit  = 255.0;    // red, green and blue are limited to this; alpha is not
constexpr float bob_depth_scale = 0.0001f;  // bob scale per unit of depth
constexpr float bob_depth_zero  = 2000.0f;  // depth at which a bob would shrink to nothing, model units
constexpr int pixel_bound       = 1 << 30;  // whole-number positions are held within +-this many pixels

// Limits a depth factor to least_shade .. 1.
float limit_shade(float f) {
    if (!(f > least_shade)) {
        f = least_shade;
    }
    return f < 1.0f ? f : 1.0f;
}

// A float truncated toward zero to a whole number, held within +-pixel_bound so that far-off positions and
// their sums stay whole numbers. NaN becomes 0.
int whole_pixels(float value) {
    if (!(value == value)) {
        return 0;
    }
    if (value >= static_cast<float>(pixel_bound)) {
        return pixel_bound;
    }
    if (value <= -static_cast<float>(pixel_bound)) {
        return -pixel_bound;
    }
    return static_cast<int>(value);
}

// Every shaded colour has the form X a + b(X, g) per channel, where X is the channel of the diffuse colour
// times 255; red, green and blue are then limited to 255 and alpha is the opacity times 255, unlimited.
template <typename ShadedChannel>
Rgba shaded_colour(const Material& material, ShadedChannel shade) {
    auto channel = [&](int c) {
        double value = shade(material.diffuse[c] * 255.0f);
        if (value > channel_limit) {
            value = channel_limit;
        }
        return colour_byte(value);
    };
    return Rgba{channel(0), channel(1), channel(2), colour_byte(material.dissolve[0] * 255.0f)};
}

}  // namespace

DepthRange depth_range(const PointTable& rotated_points) {
    const Point3& header = rotated_points[0];
    return DepthRange{header.y, header.z};
}

float depth_factor(DepthRange range, float cz) {
    const float depth = range.farthest - range.nearest;
    if (depth == 0.0f) {
        return 1.0f;
    }
    return limit_shade((range.farthest - cz) / depth);
}

float single_bob_depth_factor(DepthRange range, float cz) {
    const float depth = range.farthest - range.nearest;
    if (depth == 0.0f) {
        return 1.0f;
    }
    return limit_shade((range.nearest + cz) / depth);
}

float bob_scale(float cz) {
    float scale = (bob_depth_zero - cz) * bob_depth_scale;
    if (!(scale > least_bob_scale)) {
        scale = least_bob_scale;
    }
    return scale < most_bob_scale ? scale : most_bob_scale;
}

std::uint8_t colour_byte(double value) {
    long long whole = 0;
    if (value >= static_cast<double>(pixel_bound)) {
        whole = pixel_bound;
    } else if (value <= -static_cast<double>(pixel_bound)) {
        whole = -pixel_bound;
    } else if (value == value) {
        whole = static_cast<long long>(value);
    }
    // An 8-bit channel keeps the low 8 bits of the whole number, as a conversion of an int to it does.
    return static_cast<std::uint8_t>(static_cast<unsigned long long>(whole) & 0xffu);
}

// The products with 0.7, 0.8 and 0.2 and the sums are double; X / 3, 2 X and the products with g are float.
Rgba polygon_colour(const Material& material, float g) {
    return shaded_colour(material, [g](float x) { return x * 0.7 + x / 3.0f * g; });
}

Rgba bob_colour(const Material& material, float g) {
    return shaded_colour(material, [g](float x) { return x * 0.8 + x * 0.2 * g; });
}

Rgba single_bob_colour(const Material& material, float g) {
    return shaded_colour(material, [g](float x) { return x * 0.8 + 2.0f * x * g; });
}

ScreenPoint screen_position(const PointTable& projected_points, int index) {
    const Point3& p = projected_points[index];
    return ScreenPoint{p.x + screen_centre_x, p.y + screen_centre_y};
}

ScreenPoint pixel_position(ScreenPoint point) {
    return ScreenPoint{std::trunc(point.x), std::trunc(point.y)};
}

ScreenPoint fan_centre(const ScreenPoint* points, int count) {
    float left = points[0].x, right = left;
    float top = points[0].y, bottom = top;
    for (int j = 1; j < count; ++j) {
        left   = points[j].x < left ? points[j].x : left;
        right  = points[j].x > right ? points[j].x : right;
        top    = points[j].y < top ? points[j].y : top;
        bottom = points[j].y > bottom ? points[j].y : bottom;
    }
    const float width  = right - left;
    const float height = bottom - top;
    return ScreenPoint{left + width / 2, top + height / 2};
}

PixelPoint single_bob_position(const Face& face, const PointTable& projected_points) {
    int sum_x = 0;
    int sum_y = 0;
    for (int j = 0; j < face.vertex_count; ++j) {
        const Point3& p = projected_points[face.indices[j]];
        sum_x           = whole_pixels(static_cast<float>(sum_x) + p.x);
        sum_y           = whole_pixels(static_cast<float>(sum_y) + p.y);
    }
    const int n = face.vertex_count > 0 ? face.vertex_count : 1;
    return PixelPoint{sum_x / n + static_cast<int>(screen_centre_x), sum_y / n + static_cast<int>(screen_centre_y)};
}

int line_strip_index(const Face& face, int strip_vertex) {
    return face.indices[strip_vertex == 0 ? face.vertex_count - 1 : strip_vertex - 1];
}

bool face_in_view(const Face& face, const MaterialTable& materials, const PointTable& rotated_points) {
    if (face.material < 0 || face.material > materials.highest() || face.material >= materials.capacity) {
        return false;
    }
    const int vertex_count = static_cast<int>(rotated_points[0].x);
    for (int j = 0; j < face.vertex_count; ++j) {
        const int index = face.indices[j];
        if (index < 1 || index > vertex_count || rotated_points[index].z <= eye_z) {
            return false;
        }
    }
    return true;
}
