/*
 * Tests for the depth-ordering steps of the 3D engine. Each test reads OBJ text into the fixture's
 * model, fills the model store's per-face arrays, and then checks face_centroids, sort_faces,
 * winding_value and mark_visible_faces on that data. All arrays are indexed from 1. Sorting is
 * checked by identity: face and normal-face addresses taken before the sort are compared with what
 * sits at each position afterwards. Pass and swap counts are compared with a plain full-pass
 * bubble sort.
 */
#include "engine3d/depth_order.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "engine3d/model_store.h"
#include "model_fixture.h"

namespace {

class DepthOrder : public testing::Test {
protected:
    // Each test gets a fresh store from make_model_store; the ASSERT ends the test before any
    // member is used if it is null.
    void SetUp() override {
        store = make_model_store().store;
        ASSERT_NE(store, nullptr);
    }
    // Reads the model and puts its faces' centroids at the given depths; x of each centroid is its record's
    // file position, so the order can be followed.
    void faces_at_depths(const std::vector<float>& depths) {
        // One vertex is enough, since every face's centroid is planted directly below and its
        // geometry is never read.
        std::string obj = "v 0 0 0\n";
        for (std::size_t i = 0; i < depths.size(); ++i) {
            obj += "f 1\n";
        }
        // The tests treat an empty string from read_text as a successful read.
        ASSERT_EQ(read_text(*model, obj, ""), "");
        for (std::size_t i = 0; i < depths.size(); ++i) {
            // The centroid x is the record's file position, 1 to n, so after sorting,
            // centroids[at].x names the record that moved to position at.
            store->centroids[static_cast<int>(i) + 1] = Point3{static_cast<float>(i + 1), 0.0f, depths[i]};
            // The addresses are taken before the sort; sort_faces must move references, so
            // &faces[at] after the sort equals the original address of the record now at that
            // position.
            original.push_back(&model->faces[static_cast<int>(i) + 1]);
            original_normals.push_back(&model->normal_faces[static_cast<int>(i) + 1]);
        }
    }
    std::unique_ptr<ModelStore> store;
    OwnModel model;
    std::vector<Face*> original;
    std::vector<Face*> original_normals;
};

// Face 1 averages (0,0,0), (3,0,1) and (0,3,2) to (1,1,1). The bob face "f 4 2" becomes two
// one-vertex faces, records 2 and 3, so there are three faces in all.
TEST_F(DepthOrder, CentroidsAverageTheRotatedVertices) {
    ASSERT_EQ(read_text(*model, "v 0 0 0\nv 3 0 1\nv 0 3 2\nv 1 1 1\nf 1 2 3\nusemtl m_0_bob_0\nf 4 2\n", ""), "");
    for (int k = 1; k <= 4; ++k) {
        // Copying the vertices unchanged stands for the identity rotation, so centroids come
        // straight from the file's coordinates.
        store->rotated_points[k] = model->vertices[k];
    }
    face_centroids(model->faces, store->rotated_points, store->centroids);
    // Slot 0 of the centroid array carries the face count in x rather than a point.
    EXPECT_EQ(store->centroids[0].x, 3.0f);  // the face count
    EXPECT_EQ(store->centroids[1].x, 1.0f);
    EXPECT_EQ(store->centroids[1].y, 1.0f);
    EXPECT_EQ(store->centroids[1].z, 1.0f);
    // a split bob face is one vertex: its centroid is the vertex
    EXPECT_EQ(store->centroids[2].x, 1.0f);
    EXPECT_EQ(store->centroids[3].x, 3.0f);
    EXPECT_EQ(store->centroids[3].z, 1.0f);
    // Slot 4 lies past the three faces, so face_centroids must not write it, and the value from
    // make_model_store remains.
    EXPECT_EQ(store->centroids[4].x, 22.0f);  // past the faces: the placeholder stays
}

TEST_F(DepthOrder, CentroidSumsInFloatBeforeDividing) {
    // 16777216 + 1 is lost in float; the sum then divides by 3.
    ASSERT_EQ(read_text(*model, "v 16777216 0 0\nv 1 0 0\nv 1 0 0\nf 1 2 3\n", ""), "");
    for (int k = 1; k <= 3; ++k) {
        store->rotated_points[k] = model->vertices[k];
    }
    face_centroids(model->faces, store->rotated_points, store->centroids);
    EXPECT_EQ(store->centroids[1].x, 16777216.0f / 3.0f);
}

struct SortCase {
    const char* name;
    std::vector<float> depths;
    std::vector<int> order;  // file positions of the records after sorting
    // passes includes the final pass that finds nothing to swap.
    int passes;
    int swaps;
};

class SortFaces : public DepthOrder, public testing::WithParamInterface<SortCase> {};

TEST_P(SortFaces, PutsTheFarthestFirstBySwappingReferences) {
    const SortCase& c = GetParam();
    faces_at_depths(c.depths);
    const SortWork work = sort_faces(model->faces, model->normal_faces, store->centroids);
    EXPECT_EQ(work.passes, c.passes);
    EXPECT_EQ(work.swaps, c.swaps);
    for (std::size_t i = 0; i < c.order.size(); ++i) {
        const int at     = static_cast<int>(i) + 1;
        const int record = c.order[i];
        // The normal-face records must move in step with the faces, and the centroids with both,
        // so all four checks point at the same record.
        EXPECT_EQ(&model->faces[at], original[record - 1]) << "position " << at;
        EXPECT_EQ(&model->normal_faces[at], original_normals[record - 1]) << "position " << at;
        EXPECT_EQ(store->centroids[at].x, static_cast<float>(record)) << "position " << at;
        EXPECT_EQ(store->centroids[at].z, c.depths[record - 1]) << "position " << at;
    }
}

// Trace of the first case: depths 5,7,6 give pass 1: 7>5 swap, then 6>5 swap → 7,6,5, records
// 2,3,1; pass 2 is clean, so 2 passes and 2 swaps. Ties never swap, so 1,3,1,3 ends as records
// 2,4,1,3 after 3 passes and 3 swaps. Zero or one face takes no pass.
INSTANTIATE_TEST_SUITE_P(DepthOrder, SortFaces,
                         testing::Values(SortCase{"OnePassWithTwoSwapsThenACleanPass", {5, 7, 6}, {2, 3, 1}, 2, 2},
                                         SortCase{"EqualDepthsNeverSwap", {4, 4, 4}, {1, 2, 3}, 1, 0},
                                         SortCase{"EqualDepthsKeepTheirOrder", {1, 3, 1, 3}, {2, 4, 1, 3}, 3, 3},
                                         SortCase{"ReversedListTakesEveryPass", {1, 2, 3, 4}, {4, 3, 2, 1}, 4, 6},
                                         SortCase{"SortedListTakesOnePass", {9, 3, -2}, {1, 2, 3}, 1, 0},
                                         SortCase{"OneFaceIsNotSorted", {1}, {1}, 0, 0},
                                         SortCase{"NoFaces", {}, {}, 0, 0}),
                         [](const testing::TestParamInfo<SortCase>& info) { return info.param.name; });

// The plain sort: full passes from the first face until one makes no swap. Returns the file positions in
// their new order and counts the passes and swaps.
std::vector<int> full_pass_bubble_sort(std::vector<float> depths, SortWork& work) {
    std::vector<int> order;
    for (std::size_t i = 0; i < depths.size(); ++i) {
        order.push_back(static_cast<int>(i) + 1);
    }
    // With fewer than two faces there is nothing to compare, so no pass is counted, matching the
    // OneFace and NoFaces cases.
    bool swapped = depths.size() > 1;
    while (swapped) {
        swapped = false;
        ++work.passes;
        for (std::size_t i = 0; i + 1 < depths.size(); ++i) {
            // The strict comparison puts larger z first and leaves equal depths in file order; a
            // >= here would swap ties forever.
            if (depths[i + 1] > depths[i]) {
                std::swap(depths[i], depths[i + 1]);
                std::swap(order[i], order[i + 1]);
                ++work.swaps;
                swapped = true;
            }
        }
    }
    return order;
}

class SortLikeFullPasses : public DepthOrder, public testing::WithParamInterface<unsigned> {};

TEST_P(SortLikeFullPasses, OnMixedDepthsWithTies) {
    // Seeds 1 to 12 give reproducible lists of 40 to 46 faces.
    std::mt19937 random(GetParam());
    // Only 13 distinct depths across 40 or more faces, so ties are common and tie handling is
    // exercised.
    std::uniform_int_distribution<int> depth(-6, 6);  // few values, so that many faces tie
    std::vector<float> depths(40 + GetParam() % 7);
    for (float& z : depths) {
        z = static_cast<float>(depth(random));
    }
    faces_at_depths(depths);
    SortWork expected;
    const std::vector<int> order = full_pass_bubble_sort(depths, expected);
    const SortWork work          = sort_faces(model->faces, model->normal_faces, store->centroids);
    EXPECT_EQ(work.passes, expected.passes);
    EXPECT_EQ(work.swaps, expected.swaps);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(&model->faces[static_cast<int>(i) + 1], original[order[i] - 1]) << "position " << i + 1;
        EXPECT_EQ(store->centroids[static_cast<int>(i) + 1].x, static_cast<float>(order[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(DepthOrder, SortLikeFullPasses, testing::Range(1u, 13u));

// A tetrahedron in a fixed pose is drawn twice. The second frame recomputes centroids for the same
// pose from the already-sorted faces, so its sort should find them in order.
TEST_F(DepthOrder, NextFrameOfTheSamePoseSwapsNothing) {
    ASSERT_EQ(
        read_text(*model, "v -50 0 -50\nv 50 0 -50\nv 0 50 40\nv 0 -50 90\nf 1 2 3\nf 2 3 4\nf 1 3 4\nf 1 2 4\n", ""),
        "");
    const Rotation pose = prepare_rotation(44.0f, 63.0f, 46.0f);
    SortWork work[2];
    for (SortWork& frame : work) {
        // transform_vertices and face_centroids are rerun each frame in the engine's order:
        // rotate, then centroids, then sort.
        transform_vertices(pose, model->vertices, store->rotated_points, store->projected_points);
        face_centroids(model->faces, store->rotated_points, store->centroids);
        frame = sort_faces(model->faces, model->normal_faces, store->centroids);
    }
    EXPECT_GT(work[0].swaps, 0);  // file order is not depth order in this pose
    // One clean pass with no swap is the least a sort can do on an ordered list of more than one
    // face.
    EXPECT_EQ(work[1].passes, 1);
    EXPECT_EQ(work[1].swaps, 0);
    // After the second frame, depths never increase from position 1 to 4: farthest first.
    for (int i = 1; i < 4; ++i) {
        EXPECT_GE(store->centroids[i].z, store->centroids[i + 1].z);
    }
}

struct WindingCase {
    const char* name;
    ScreenPoint p1, p2, p3;
    float value;
};

class Winding : public testing::TestWithParam<WindingCase> {};

// The checks compare exactly, so winding_value must do its float operations in the same order. For
// example, (0,0), (0,10), (10,0) gives (0−0)(0−0) − (10−0)(10−0) = −100.
TEST_P(Winding, IsTheCrossProductInTheShowsOrder) {
    const WindingCase& c = GetParam();
    EXPECT_EQ(winding_value(c.p1, c.p2, c.p3), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    DepthOrder, Winding,
    testing::Values(WindingCase{"CounterClockwiseOnScreen", {0, 0}, {0, 10}, {10, 0}, -100.0f},
                    WindingCase{"ClockwiseOnScreen", {0, 0}, {10, 0}, {0, 10}, 100.0f},
                    WindingCase{"InALine", {1, 1}, {2, 2}, {3, 3}, 0.0f},
                    // near-degenerate: rounding in this order gives -2^-6 where the exact value is positive
                    WindingCase{"RoundsInTheShowsOrder",
                                {0x1.a6c3e6p+8f, 0x1.a6c29p+8f},
                                {0x1.a6c46cp+8f, 0x1.a6c3ep+8f},
                                {0x1.a6c356p+8f, 0x1.a6c484p+8f},
                                -0x1p-6f}),
    [](const testing::TestParamInfo<WindingCase>& info) { return info.param.name; });

struct VisibilityCase {
    const char* name;
    const char* kind_word;  // the material name's kind
    const char* face;       // the "f" line
    // A value of −1 expects the marker to survive, meaning mark_visible_faces left the record
    // alone.
    int visible;            // -1: not touched
};

class MarkVisible : public DepthOrder, public testing::WithParamInterface<VisibilityCase> {};

TEST_P(MarkVisible, FollowsTheKind) {
    const VisibilityCase& c = GetParam();
    // Projected with no rotation, (0, 0), (0, 100) and (100, 0) turn counter-clockwise in the order 1 2 3.
    ASSERT_EQ(
        read_text(*model,
                  std::string("v 0 0 0\nv 0 100 0\nv 100 0 0\nusemtl mat_0_") + c.kind_word + "_0\n" + c.face + "\n",
                  ""),
        "");
    transform_vertices(prepare_rotation(0, 0, 0), model->vertices, store->rotated_points, store->projected_points);
    // 5 is neither 0 nor 1, so any write by mark_visible_faces, even a 0, shows up.
    const int marker = 5;  // shows a face the step did not touch
    for (int i = 1; i <= model->faces.count(); ++i) {
        model->faces[i].visible        = marker;
        model->normal_faces[i].visible = marker;
    }
    // Double-sided, line, bob and single-bob faces become 1. Single-sided faces are judged by the
    // turn of their first three projected points: counter-clockwise gives 1; clockwise, edge-on or
    // fewer than three vertices give 0. Kinds none, stencil and bigline are left untouched.
    mark_visible_faces(model->faces, model->normal_faces, store->projected_points);
    const int expected = c.visible < 0 ? marker : c.visible;
    for (int i = 1; i <= model->faces.count(); ++i) {
        EXPECT_EQ(model->faces[i].visible, expected) << "record " << i;
        EXPECT_EQ(model->normal_faces[i].visible, expected) << "record " << i;
    }
}

// Each kind word is spliced into the material name mat_0_<kind>_0, which is how the face gets its
// kind.
INSTANTIATE_TEST_SUITE_P(DepthOrder, MarkVisible,
                         testing::Values(VisibilityCase{"NoKind", "none", "f 1 2 3", -1},
                                         VisibilityCase{"DoubleSidedFront", "doublesided", "f 1 2 3", 1},
                                         VisibilityCase{"DoubleSidedBack", "doublesided", "f 1 3 2", 1},
                                         VisibilityCase{"SingleSidedFront", "singlesided", "f 1 2 3", 1},
                                         VisibilityCase{"SingleSidedBack", "singlesided", "f 1 3 2", 0},
                                         VisibilityCase{"SingleSidedEdgeOn", "singlesided", "f 1 2 2", 0},
                                         VisibilityCase{"SingleSidedTwoVertices", "singlesided", "f 1 2", 0},
                                         VisibilityCase{"SingleSidedOneVertex", "singlesided", "f 1", 0},
                                         VisibilityCase{"SingleSidedQuadByFirstThree", "singlesided", "f 1 2 3 1", 1},
                                         VisibilityCase{"Line", "line", "f 1 3 2", 1},
                                         VisibilityCase{"Bob", "bob", "f 1 3 2", 1},
                                         VisibilityCase{"SingleBob", "singlebob", "f 1 3 2", 1},
                                         VisibilityCase{"Stencil", "stencil", "f 1 2 3", -1},
                                         VisibilityCase{"BigLine", "bigline", "f 1 2 3", -1}),
                         [](const testing::TestParamInfo<VisibilityCase>& info) { return info.param.name; });

}  // namespace
