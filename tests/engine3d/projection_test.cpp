/*
 * Checks the single-precision path from angles to the screen: prepare_rotation turns degrees into
 * sine and cosine pairs, rotate_point turns a point with them, project_point scales by depth using
 * eye_z and lens, and transform_vertices runs both over a model into the store's shared point
 * tables. Figures are compared exactly, so a change in where float or double precision is used
 * shows up as a failure. The vertex-table tests rely on slot 0 of rotated_points holding a header
 * rather than a point: the vertex count in x and the smallest and largest rotated depth in y and
 * z. The vertices follow from slot 1.
 */
#include "engine3d/projection.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine3d/model_store.h"
#include "model_fixture.h"

namespace {

// Expected figures are the single-precision steps worked through independently, as exact hexadecimal floats.
struct AngleCase {
    float degrees;
    float sine;
    float cosine;
};

class PrepareRotation : public testing::TestWithParam<AngleCase> {};

// The same degrees go to all three axes, so each axis's pair must match the one expected sine and
// cosine.
TEST_P(PrepareRotation, TakesRadiansInFloatAndSinesInDouble) {
    const AngleCase& c = GetParam();
    // The same angle on every axis gives the same pair three times.
    const Rotation r = prepare_rotation(c.degrees, c.degrees, c.degrees);
    for (auto pair :
         {std::make_pair(r.sin_x, r.cos_x), std::make_pair(r.sin_y, r.cos_y), std::make_pair(r.sin_z, r.cos_z)}) {
        EXPECT_EQ(pair.first, c.sine);
        EXPECT_EQ(pair.second, c.cosine);
    }
}

// At 90 degrees the cosine is not zero but about -4.37e-8. The float nearest pi/2 lies slightly
// above it, so its cosine is slightly negative, and the same tiny value appears in the
// quarter-turn rotation cases below.
INSTANTIATE_TEST_SUITE_P(
    Projection, PrepareRotation,
    testing::Values(AngleCase{0.0f, 0.0f, 1.0f}, AngleCase{30.0f, 0x1p-1f, 0x1.bb67aep-1f},
                    AngleCase{90.0f, 1.0f, -0x1.777a5cp-25f},
                    // a scene-2 angle: radians taken in double precision would give a sine of -0x1.bb67aep-1
                    AngleCase{1320.0f, -0x1.bb67c2p-1f, -0x1.ffffcp-2f},
                    AngleCase{1380.0f, -0x1.bb67ap-1f, 0x1.00001ap-1f}));

struct RotationCase {
    const char* name;
    Point3 point;
    float angle_x, angle_y, angle_z;
    Point3 expected;
};

class RotatePoint : public testing::TestWithParam<RotationCase> {};

// A quarter turn checks each axis on its own: about X, (0,1,0) goes to (0,~0,1); about Y, (1,0,0)
// goes to (~0,0,-1); about Z, (1,0,0) goes to (~0,1,0). The scene-angle cases then fix the
// combined order.
TEST_P(RotatePoint, TurnsAboutXThenYThenZ) {
    const RotationCase& c = GetParam();
    const Point3 p        = rotate_point(prepare_rotation(c.angle_x, c.angle_y, c.angle_z), c.point);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.z, c.expected.z);
}

INSTANTIATE_TEST_SUITE_P(
    Projection, RotatePoint,
    testing::Values(
        RotationCase{"NoAngleLeavesThePoint", {-250.5f, 13.25f, 400.0f}, 0, 0, 0, {-250.5f, 13.25f, 400.0f}},
        RotationCase{"QuarterTurnAboutX", {0, 1, 0}, 90, 0, 0, {0.0f, -0x1.777a5cp-25f, 1.0f}},
        RotationCase{"QuarterTurnAboutY", {1, 0, 0}, 0, 90, 0, {-0x1.777a5cp-25f, 0.0f, -1.0f}},
        RotationCase{"QuarterTurnAboutZ", {1, 0, 0}, 0, 0, 90, {-0x1.777a5cp-25f, 1.0f, 0.0f}},
        RotationCase{
            "SceneOneAngles", {-250.5f, 13.25f, 400.0f}, 11, 23, 36, {-0x1.86987p+4f, -0x1.8000b4p+6f, 0x1.cda476p+8f}},
        RotationCase{
            "SceneTwoAngles", {100, 50, -30}, 1320, 1890, 1380, {-0x1.d26934p+5f, -0x1.f60e4p-1f, -0x1.8ffff2p+6f}}),
    [](const testing::TestParamInfo<RotationCase>& info) { return info.param.name; });

struct ProjectionCase {
    const char* name;
    Point3 point;
    float x;          // exact
    float x_roughly;  // the figure to two decimals
};

class ProjectPoint : public testing::TestWithParam<ProjectionCase> {};

// 100 and -100 at depth 0 give 68.06 and -67.11, not mirror images, so both signs are covered. A
// nearer point (negative z) lands farther from the centre: 129.71 against 46.13 at z 1000.
TEST_P(ProjectPoint, ScalesByDepthWithTheCoordinateCorrection) {
    const ProjectionCase& c = GetParam();
    const ScreenPoint s     = project_point(c.point, eye_z, lens);
    EXPECT_EQ(s.x, c.x);
    EXPECT_NEAR(s.x, c.x_roughly, 0.005);
    EXPECT_EQ(s.y, 0.0f);
    // y follows the same formula as x
    const ScreenPoint turned = project_point(Point3{0, c.point.x, c.point.z}, eye_z, lens);
    EXPECT_EQ(turned.y, c.x);
    EXPECT_EQ(turned.x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Projection, ProjectPoint,
                         testing::Values(ProjectionCase{"AtDepthZero", {100, 0, 0}, 0x1.103e4cp+6f, 68.06f},
                                         ProjectionCase{"NegativeAtDepthZero", {-100, 0, 0}, -0x1.0c70eap+6f, -67.11f},
                                         ProjectionCase{"FartherAway", {100, 0, 1000}, 0x1.711278p+5f, 46.13f},
                                         ProjectionCase{"Nearer", {100, 0, -1000}, 0x1.036b98p+7f, 129.71f}),
                         [](const testing::TestParamInfo<ProjectionCase>& info) { return info.param.name; });

// Each test gets a fresh store, and transform writes the model's vertices into that store's
// rotated_points and projected_points. Every model transformed through the same store shares these
// tables.
class TransformVertices : public testing::Test {
protected:
    void SetUp() override {
        store = make_model_store().store;
        ASSERT_NE(store, nullptr);
    }
    void transform(Model& model, const Rotation& rotation) {
        transform_vertices(rotation, model.vertices, store->rotated_points, store->projected_points);
    }
    std::unique_ptr<ModelStore> store;
};

TEST_F(TransformVertices, RotatesProjectsAndRecordsTheDepthRange) {
    OwnModel model;
    // read_text returns an empty string on success. The three vertices give the count 3 in
    // rotated[0].x, and the first vertex lands in slot 1.
    ASSERT_EQ(read_text(*model, "v 100 0 0\nv 0 0 1000\nv -100 50 -1000\n", ""), "");
    transform(*model, prepare_rotation(0, 0, 0));

    const PointTable& rotated = store->rotated_points;
    EXPECT_EQ(rotated[0].x, 3.0f);
    EXPECT_EQ(rotated[0].y, -1000.0f);  // smallest z
    EXPECT_EQ(rotated[0].z, 1000.0f);   // largest z
    EXPECT_EQ(rotated[3].y, 50.0f);
    EXPECT_EQ(rotated[4].x, 7.0f);  // past the model: the placeholder stays
    EXPECT_EQ(store->projected_points[1].x, 0x1.103e4cp+6f);
    EXPECT_EQ(store->projected_points[1].z, 9.0f);  // projection writes x and y only
    EXPECT_EQ(store->projected_points[4].x, 7.0f);
}

TEST_F(TransformVertices, UsesTheRotatedPointForTheDepthRange) {
    OwnModel model;
    ASSERT_EQ(read_text(*model, "v 0 1 0\nv 0 -3 0\n", ""), "");
    // A quarter turn about X sends (0,1,0) to z 1 and (0,-3,0) to z -3. The header therefore holds
    // -3 and 1, taken from rotated depths rather than the file's z of 0.
    transform(*model, prepare_rotation(90, 0, 0));  // y becomes z
    EXPECT_EQ(store->rotated_points[0].y, -3.0f);
    EXPECT_EQ(store->rotated_points[0].z, 1.0f);
}

TEST_F(TransformVertices, OneVertexHasEqualSmallestAndLargestDepth) {
    OwnModel model;
    ASSERT_EQ(read_text(*model, "v 5 6 7\n", ""), "");
    transform(*model, prepare_rotation(0, 0, 0));
    EXPECT_EQ(store->rotated_points[0].x, 1.0f);
    EXPECT_EQ(store->rotated_points[0].y, 7.0f);
    EXPECT_EQ(store->rotated_points[0].z, 7.0f);
}

// Two later models go through the same store. The empty one sets the count to 0 but leaves -5 and
// 5 in place. The far one raises the largest depth to 20000 while the smallest stays -5.
TEST_F(TransformVertices, DepthsBeyondTheStartValuesKeepTheLastRange) {
    OwnModel model;
    ASSERT_EQ(read_text(*model, "v 0 0 -5\nv 0 0 5\n", ""), "");
    transform(*model, prepare_rotation(0, 0, 0));
    OwnModel empty;
    ASSERT_EQ(read_text(*empty, nullptr, nullptr), "");  // no files: an empty model, without a word
    transform(*empty, prepare_rotation(10, 20, 30));
    EXPECT_EQ(store->rotated_points[0].x, 0.0f);
    EXPECT_EQ(store->rotated_points[0].y, -5.0f);
    EXPECT_EQ(store->rotated_points[0].z, 5.0f);

    // A model lying wholly beyond 10000 never lowers the running minimum either.
    OwnModel far_away;
    ASSERT_EQ(read_text(*far_away, "v 0 0 20000\n", ""), "");
    transform(*far_away, prepare_rotation(0, 0, 0));
    EXPECT_EQ(store->rotated_points[0].y, -5.0f);
    EXPECT_EQ(store->rotated_points[0].z, 20000.0f);
}

}  // namespace
