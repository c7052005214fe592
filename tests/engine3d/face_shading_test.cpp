// The figures of face drawing: shades, colours, bob sizes and positions, with no window.

#include "engine3d/face_shading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Tests the arithmetic behind face drawing with no render target: depth factors, bob scales,
// colours per face kind, byte conversion, screen and single-bob positions, line-strip indices and
// the face-in-view check. Two helpers set this up: material_of builds a Material from diffuse and
// opacity, and PointFixture wraps a plain vector as a PointTable whose entry 0 comes first, so
// indices 1 to n reach the listed points as in model tables. Each test is a table of inputs and
// expected figures, often with the arithmetic worked beside them, so a change in rounding or in
// float or double precision shows up as a one-byte difference.
Material material_of(float red, float green, float blue, float opacity) {
    Material m;
    m.diffuse[0]  = red;
    m.diffuse[1]  = green;
    m.diffuse[2]  = blue;
    m.dissolve[0] = opacity;
    return m;
}

// A diffuse channel whose times-255 is the whole number `x` exactly.
float channel_of(int x) {
    return static_cast<float>(x / 255.0);
}

void expect_colour(Rgba actual, int r, int g, int b, int a, const char* name) {
    EXPECT_EQ(actual.r, r) << name;
    EXPECT_EQ(actual.g, g) << name;
    EXPECT_EQ(actual.b, b) << name;
    EXPECT_EQ(actual.a, a) << name;
}

// Tables of points built from plain vectors: entry 0 first.
struct PointFixture {
    std::vector<Point3> points;
    std::vector<Point3*> refs;
    PointTable table;

    // refs holds addresses into points, so points must not grow after construction. The capacity
    // counts entry 0 as well.
    explicit PointFixture(std::vector<Point3> entries) : points(std::move(entries)) {
        for (Point3& p : points) {
            refs.push_back(&p);
        }
        table.entries  = refs.data();
        table.capacity = static_cast<int>(refs.size());
    }
};

TEST(DepthFactor, FallsFromOneAtTheNearestToATenthAtTheFarthest) {
    struct Case {
        const char* name;
        DepthRange range;
        float cz;
        float factor;
    };
    // The factor is (far - cz) / (far - near), raised to 0.1 when below it and limited to 1 above.
    // {0, 100} at 91 gives 0.09, which is raised to 0.1, and at -50 gives 1.5, which is limited to
    // 1. An empty range gives 1, not NaN.
    const Case cases[] = {
        {"nearest", {-100, 100}, -100, 1.0f},
        {"farthest, 0 raised to 0.1", {-100, 100}, 100, 0.1f},
        {"midway", {-100, 100}, 0, 0.5f},
        {"just under a tenth", {0, 100}, 91, 0.1f},
        {"nearer than the nearest is still 1", {0, 100}, -50, 1.0f},
        {"no depth range: every face as the nearest", {40, 40}, 40, 1.0f},
        {"no depth range at a single vertex's depth", {-7.5f, -7.5f}, -7.5f, 1.0f},
    };
    for (const Case& c : cases) {
        const float f = depth_factor(c.range, c.cz);
        EXPECT_FALSE(std::isnan(f)) << c.name;
        EXPECT_FLOAT_EQ(f, c.factor) << c.name;
    }
}

TEST(DepthFactor, SingleBobsAddTheNearestDepthInsteadOfSubtracting) {
    struct Case {
        const char* name;
        DepthRange range;
        float cz;
        float factor;
    };
    // With range {-100, 100}: cz 50 gives -50 / 200, which is raised to 0.1, and cz 400 gives 300
    // / 200, which is limited to 1.
    const Case cases[] = {
        {"(zmin + cz) / range", {0, 100}, 35, 0.35f}, {"negative raised to 0.1", {-100, 100}, 50, 0.1f},
        {"a quarter", {-100, 100}, 150, 0.25f},       {"above 1 limited to 1", {-100, 100}, 400, 1.0f},
        {"no depth range", {12, 12}, 12, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(single_bob_depth_factor(c.range, c.cz), c.factor) << c.name;
    }
}

TEST(BobScale, ShrinksWithDepthBetweenTheTwoLimits) {
    struct Case {
        float cz;
        float scale;
    };
    // The scale is 0.2 at depth 0 and falls by 0.1 per 1000. It reaches the least value 0.01 at
    // 1900 and the most value 0.5 at -3000, and holds at those limits beyond them.
    const Case cases[] = {
        {0, 0.2f},
        {1000, 0.1f},
        {1900, 0.01f},
        {1950, 0.01f},
        {5000, 0.01f},
        {-3000, 0.5f},
        {-9000, 0.5f},
        {std::numeric_limits<float>::quiet_NaN(), 0.01f},  // a depth that is no number draws the smallest bob
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(bob_scale(c.cz), c.scale) << "cz " << c.cz;
    }
}

TEST(BobScale, ADeeperBobIsNeverLarger) {
    // Across both limits and the straight stretch between them, in steps finer than the table's.
    float previous = bob_scale(-4000.0f);
    // Steps of 25 from -4000 to 3000 pass through both limits and the straight stretch between
    // them.
    for (float cz = -4000.0f; cz <= 3000.0f; cz += 25.0f) {
        const float scale = bob_scale(cz);
        EXPECT_LE(scale, previous) << "cz " << cz;
        EXPECT_GE(scale, least_bob_scale) << "cz " << cz;
        EXPECT_LE(scale, most_bob_scale) << "cz " << cz;
        previous = scale;
    }
}

TEST(ShadedColour, DesignFiguresForEachKind) {
    const Material orange = material_of(1.0f, 0.5f, 0.0f, 1.0f);
    struct Case {
        const char* name;
        Rgba (*colour)(const Material&, float);
        const Material& material;
        float g;
        int r, gr, b, a;
    };
    // With X = 255 times a diffuse channel: polygon = 0.7X + (X / 3)g, bob = 0.8X + 0.2Xg, single
    // bob = 0.8X + 2Xg. Each is truncated and limited to 255.
    const Case cases[] = {
        // 178.5 + 85 = 263.5 limited to 255; 89.25 + 42.5 = 131.75 truncated.
        {"polygon at the nearest depth", polygon_colour, orange, 1.0f, 255, 131, 0, 255},
        {"polygon at the farthest depth", polygon_colour, orange, 0.1f, 187, 93, 0, 255},
        // 204 + 51 limited; 102 + 25.5.
        {"bob at the nearest depth", bob_colour, orange, 1.0f, 255, 127, 0, 255},
        {"bob at the farthest depth", bob_colour, orange, 0.1f, 209, 104, 0, 255},
        // 102 + 255 g: 127.5 at a tenth.
        {"single bob at a tenth", single_bob_colour, orange, 0.1f, 255, 127, 0, 255},
        {"single bob at full shade", single_bob_colour, orange, 1.0f, 255, 255, 0, 255},
    };
    for (const Case& c : cases) {
        expect_colour(c.colour(c.material, c.g), c.r, c.gr, c.b, c.a, c.name);
    }
}

// Figures on which a sum taken in the wrong precision truncates to a neighbouring byte.
TEST(ShadedColour, EachStepInItsOwnPrecision) {
    // Over {0, 100}: depth_factor at 10 gives 0.9, and single_bob_depth_factor gives 0.9 at 90 and
    // 0.35 at 35.
    const DepthRange range{0, 100};
    struct Case {
        const char* name;
        Rgba (*colour)(const Material&, float);
        float g;
        int x;
        int red;
    };
    const Case cases[] = {
        // 3 x 0.7 (double) + (3 / 3) x 0.9f (float) = 2.99999998; all in float it would be 3.
        {"polygon 0.7 product in double", polygon_colour, depth_factor(range, 10), 3, 2},
        // 8 x 0.7 + 2.6666667f x 0.9f = 8.0000001; all in double it would be 7.99999999.
        {"polygon X / 3 times g in float", polygon_colour, depth_factor(range, 10), 8, 8},
        // 50 x 0.2 x 0.9f in double: 48.99999998; with the g product in float 49.
        {"bob 0.2 product times g in double", bob_colour, depth_factor(range, 10), 50, 48},
        // 4 + (10 x 0.9f in float = 9) = 13; in double 12.99999976.
        {"single bob 2X times g in float", single_bob_colour, single_bob_depth_factor(range, 90), 5, 13},
        // 4.8 (double) + 12 x 0.35f (float) = 8.9999998; all in float 9.
        {"single bob 0.8 product in double", single_bob_colour, single_bob_depth_factor(range, 35), 6, 8},
    };
    for (const Case& c : cases) {
        // Only the red channel is set, through channel_of, so that 255 times it is exactly x.
        const Rgba colour = c.colour(material_of(channel_of(c.x), 0.0f, 0.0f, 1.0f), c.g);
        EXPECT_EQ(colour.r, c.red) << c.name;
    }
}

TEST(ShadedColour, AlphaIsTheOpacityTruncatedAndNotLimited) {
    struct Case {
        float opacity;
        int alpha;
    };
    // 0.5 x 255 = 127.5; 1.2 x 255 = 306, kept in 8 bits as 50.
    const Case cases[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0}, {1.2f, 50}};
    for (const Case& c : cases) {
        const Material m = material_of(0.2f, 0.2f, 0.2f, c.opacity);
        EXPECT_EQ(polygon_colour(m, 1.0f).a, c.alpha) << c.opacity;
        EXPECT_EQ(bob_colour(m, 0.3f).a, c.alpha) << c.opacity;
        EXPECT_EQ(single_bob_colour(m, 0.7f).a, c.alpha) << c.opacity;
    }
}

TEST(ColourByte, TruncatesTowardZeroAndKeepsEightBits) {
    struct Case {
        double value;
        int byte;
    };
    // The value is truncated toward zero and only its low 8 bits are kept: 256 becomes 0, -1
    // becomes 255, and both -0.99 and NaN give 0.
    const Case cases[] = {
        {131.75, 131},
        {255.0, 255},
        {0.99, 0},
        {-0.99, 0},
        {256.0, 0},
        {-1.0, 255},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colour_byte(c.value), c.byte) << c.value;
    }
}

TEST(ScreenPosition, AddsTheScreenCentreAndTruncatesTowardZero) {
    // Entry 0 is never read. Index 2 lands off screen to show that truncation goes toward zero for
    // negatives: -0.5 gives 0.
    PointFixture projected({{1, 1, 1}, {10.7f, -3.2f, 0}, {-975.5f, -540.5f, 0}});
    struct Case {
        int index;
        ScreenPoint exact;
        ScreenPoint whole;
    };
    const Case cases[] = {
        {1, {970.7f, 536.8f}, {970, 536}}, {2, {-15.5f, -0.5f}, {-15, 0}},  // off screen, still toward zero
    };
    for (const Case& c : cases) {
        const ScreenPoint exact = screen_position(projected.table, c.index);
        EXPECT_FLOAT_EQ(exact.x, c.exact.x) << c.index;
        EXPECT_FLOAT_EQ(exact.y, c.exact.y) << c.index;
        const ScreenPoint whole = pixel_position(exact);
        EXPECT_EQ(whole.x, c.whole.x) << c.index;
        EXPECT_EQ(whole.y, c.whole.y) << c.index;
    }
}

TEST(SingleBobPosition, WholeNumberSumsTruncatedAfterEachAddition) {
    struct Case {
        const char* name;
        std::vector<Point3> points;  // projected points 1 to n
        int x, y;
    };
    const Case cases[] = {
        // x: 10, then 6 (6.8), then 6 (6.9); 6 / 3 + 960. y: 3, 7 (7.5), 7 (7.9); 7 / 3 = 2 + 540.
        {"the worked example", {{10.6f, 3.5f, 0}, {-3.2f, 4.5f, 0}, {0.9f, 0.4f, 0}}, 962, 542},
        // -10, -6 (-6.8), -6 (-6.9); -6 / 3 = -2: toward zero at every step, never down.
        {"negative sums", {{-10.6f, 0, 0}, {3.2f, 0, 0}, {-0.9f, 0, 0}}, 958, 540},
        // -7 / 2 is -3 in whole numbers, not -4.
        {"division toward zero", {{-3.0f, 0, 0}, {-4.0f, 0, 0}}, 957, 540},
        {"one vertex", {{-0.99f, 99.99f, 0}}, 960, 639},
    };
    for (const Case& c : cases) {
        // A placeholder at entry 0 makes the case's points vertices 1 to n.
        std::vector<Point3> entries{{0, 0, 0}};
        entries.insert(entries.end(), c.points.begin(), c.points.end());
        PointFixture projected(entries);
        std::vector<int> indices;
        for (std::size_t k = 1; k <= c.points.size(); ++k) {
            indices.push_back(static_cast<int>(k));
        }
        // The face's index list points into indices, which lives until the end of the loop body.
        const Face face{static_cast<int>(indices.size()), 0, FaceKind::singlebob, 0, 1, indices.data()};
        const PixelPoint at = single_bob_position(face, projected.table);
        EXPECT_EQ(at.x, c.x) << c.name;
        EXPECT_EQ(at.y, c.y) << c.name;
    }
}

TEST(LineStrip, StartsAtTheLastVertexAndClosesTheOutline) {
    const int indices[] = {4, 7, 2, 9};
    const Face face{4, 0, FaceKind::line, 0, 1, indices};
    const int expected[] = {9, 4, 7, 2, 9};  // five strip vertices, first and last at the fourth vertex
    // Strip vertices run from 0 to vertex_count inclusive: one more than the face has, so the
    // outline closes.
    for (int v = 0; v <= face.vertex_count; ++v) {
        EXPECT_EQ(line_strip_index(face, v), expected[v]) << "strip vertex " << v;
    }
}

TEST(FaceInView, LeavesOutFacesOutsideTheTablesOrAtTheEyePlane) {
    Material materials_entries[3];
    // Only entry 0's number is set. The cases show material indices 0 and 1 are accepted, while 2
    // and -1 are rejected.
    materials_entries[0].number = 1;  // materials 0 and 1 exist
    MaterialTable materials{materials_entries, 3};
    struct Case {
        const char* name;
        float third_z;  // rotated z of vertex 3
        std::vector<int> indices;
        int material;
        bool in_view;
    };
    const Case cases[] = {
        {"in front of the eye", 0, {1, 2, 3}, 1, true},
        {"just in front of the eye plane", -2103.9f, {1, 2, 3}, 0, true},
        {"on the eye plane", -2104, {1, 2, 3}, 0, false},
        {"behind the eye", -3000, {1, 2, 3}, 0, false},
        {"the point behind the eye not used", -3000, {1, 2}, 0, true},
        {"index 0", 0, {0, 1, 2}, 0, false},
        {"index past the vertex count", 0, {1, 2, 4}, 0, false},
        {"material past the highest", 0, {1, 2, 3}, 2, false},
        {"negative material", 0, {1, 2, 3}, -1, false},
    };
    for (const Case& c : cases) {
        // The table holds five entries, but entry 0 has x 3 and index 4 is expected out of view.
        // Only vertex 3's rotated z changes between cases.
        PointFixture rotated({{3, -2104, 0}, {0, 0, 0}, {10, 0, 0}, {0, 10, c.third_z}, {0, 0, 0}});
        const Face face{static_cast<int>(c.indices.size()), c.material, FaceKind::doublesided, 0, 1, c.indices.data()};
        EXPECT_EQ(face_in_view(face, materials, rotated.table), c.in_view) << c.name;
    }
}

}  // namespace
