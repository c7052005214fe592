#pragma once

// The figures of face drawing: depth shading, bob sizes, colour bytes and screen positions (a model's origin lands
// on the screen centre). Plain arithmetic
// over the engine's records, with no SFML, so every figure can be checked without a window.

#include <cstdint>

#include "common/screen.h"
#include "engine3d/projection.h"
#include "engine3d/records.h"

constexpr float least_shade     = 0.1f;   // depth factor of the farthest faces
constexpr float least_bob_scale = 0.01f;  // bob scale from 1900 units of depth on
constexpr float most_bob_scale  = 0.5f;   // bob scale from -3000 units of depth down

// A colour as it is stored for drawing: red, green, blue, alpha, 8 bits each.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// A screen position in whole pixels.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// The model's depth range this frame, from entry 0 of the rotated points.
struct DepthRange {
    float nearest  = 0.0f;  // smallest rotated z
    float farthest = 0.0f;  // largest rotated z
};

DepthRange depth_range(const PointTable& rotated_points);

// Shade of a polygon or bob at centroid depth cz: 1 at the nearest depth of the model, falling to 0.1 at the
// farthest. A model with no depth at all this frame (every vertex at one z) shades every face as the nearest.
float depth_factor(DepthRange range, float cz);

// The single bob's own shade, (nearest + cz) / depth range, limited to 0.1 to 1 in the same way.
float single_bob_depth_factor(DepthRange range, float cz);

// Size of a bob picture at centroid depth cz, from 0.5 near the eye down to 0.01 far away.
float bob_scale(float cz);

// A colour value truncated toward zero to a whole number and kept in 8 bits, as a colour channel stores it.
// Values beyond any whole pixel count, and NaN, are held at the nearest bound (NaN at 0) before that.
std::uint8_t colour_byte(double value);

// The three shaded colours, from the material's diffuse colour and opacity and the depth factor g.
Rgba polygon_colour(const Material& material, float g);     // X 0.7 + (X / 3) g
Rgba bob_colour(const Material& material, float g);         // X 0.8 + (X 0.2) g
Rgba single_bob_colour(const Material& material, float g);  // X 0.8 + (2 X) g

// Vertex `index` on the screen: its projected position plus the screen centre.
ScreenPoint screen_position(const PointTable& projected_points, int index);

// The same position truncated toward zero to whole pixels, kept as floats for drawing.
ScreenPoint pixel_position(ScreenPoint point);

// The point a filled polygon fans out from: the middle of its points' bounding box, computed as left + width / 2
// and top + height / 2, as a convex shape of the drawing library places it.
ScreenPoint fan_centre(const ScreenPoint* points, int count);

// Where a single bob goes: the face's projected points added up in whole numbers (truncated after each
// addition), divided by the vertex count in whole numbers, plus the screen centre.
PixelPoint single_bob_position(const Face& face, const PointTable& projected_points);

// The vertex index that strip vertex `strip_vertex` (0 to vertex_count) of a line face stands on: the last
// index first, then every index in order, so that the strip closes the outline.
int line_strip_index(const Face& face, int strip_vertex);

// Whether a face can be drawn at all: its material and vertex indices lie inside the model's tables, and none
// of its vertices lies at or behind the eye plane, where the projection divides by zero or mirrors.
bool face_in_view(const Face& face, const MaterialTable& materials, const PointTable& rotated_points);
