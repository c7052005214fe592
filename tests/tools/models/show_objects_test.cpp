// The ten committed objects as the show reads them: each loads with no message and within its tables, uses
// the face kinds it is meant to, and has its single-sided faces wound outwards.
#include "show_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine3d/depth_order.h"
#include "engine3d/model_reader.h"
#include "engine3d/model_store.h"
#include "engine3d/projection.h"

namespace {

constexpr int drawn_face_budget  = 600;   // faces of one object after bob faces are split
constexpr int vertex_list_limit  = 1999;  // the reader's shared vertex list
constexpr int material_row_limit = 129;   // the reader's material rows

std::string kind_name(FaceKind kind) {
    switch (kind) {
        case FaceKind::doublesided:
            return "doublesided";
        case FaceKind::singlesided:
            return "singlesided";
        case FaceKind::line:
            return "line";
        case FaceKind::bob:
            return "bob";
        case FaceKind::singlebob:
            return "singlebob";
        default:
            return "kind " + std::to_string(static_cast<int>(kind));
    }
}

std::string object_name(const ShowModel& row) {
    return std::string(row.base_path).substr(6);
}

const ShowObject& intended(const std::string& name) {
    const auto* found = std::find_if(std::begin(show_objects), std::end(show_objects),
                                     [&](const ShowObject& o) { return name == o.name; });
    if (found == std::end(show_objects)) {
        throw std::runtime_error("no intended kinds for " + name);
    }
    return *found;
}

class ShowObjects : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ostringstream allocation;
        store = make_model_store(allocation).release();
        ASSERT_NE(store, nullptr) << allocation.str();
        for (const ShowModel& row : show_models) {
            std::ostringstream out;
            loaded[row.base_path] =
                load_model(std::string(IGNITE_SOURCE_DIR) + "/" + row.base_path, store->*row.model, out);
            messages[row.base_path] = out.str();
        }
    }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
    }

    static ModelStore* store;
    static std::map<std::string, bool> loaded;
    static std::map<std::string, std::string> messages;
};

ModelStore* ShowObjects::store = nullptr;
std::map<std::string, bool> ShowObjects::loaded;
std::map<std::string, std::string> ShowObjects::messages;

TEST_F(ShowObjects, EveryObjectLoadsWithoutAMessage) {
    for (const ShowModel& row : show_models) {
        SCOPED_TRACE(row.base_path);
        EXPECT_TRUE(loaded[row.base_path]);
        EXPECT_EQ(messages[row.base_path], "");
        const Model& model = store->*row.model;
        EXPECT_GT(model.vertices[0].x, 0.0f);
        EXPECT_GT(model.faces.count(), 0);
    }
}

TEST_F(ShowObjects, EveryObjectStaysWithinItsTables) {
    for (const ShowModel& row : show_models) {
        SCOPED_TRACE(row.base_path);
        const Model& model = store->*row.model;
        const int vertices = static_cast<int>(model.vertices[0].x);
        EXPECT_LE(vertices, std::min(row.capacity - 1, vertex_list_limit));
        EXPECT_LE(model.faces.count(), std::min(row.capacity - 1, drawn_face_budget));
        EXPECT_LE(model.materials.highest(), std::min(row.material_capacity - 1, material_row_limit));
        for (int i = 1; i <= model.faces.count(); ++i) {
            const Face& face = model.faces[i];
            EXPECT_GE(face.material, 1) << "face " << i;
            EXPECT_LE(face.material, model.materials.highest()) << "face " << i;
            const int least = face.kind == FaceKind::singlesided || face.kind == FaceKind::doublesided ? 3
                              : face.kind == FaceKind::line                                            ? 2
                                                                                                       : 1;
            EXPECT_GE(face.vertex_count, least) << "face " << i << ", " << kind_name(face.kind);
            for (int j = 0; j < face.vertex_count; ++j) {
                EXPECT_GE(face.indices[j], 1) << "face " << i;
                EXPECT_LE(face.indices[j], vertices) << "face " << i;
            }
        }
    }
}

TEST_F(ShowObjects, EveryObjectUsesTheFaceKindsMeantForIt) {
    std::set<std::string> all_kinds;
    for (const ShowModel& row : show_models) {
        SCOPED_TRACE(row.base_path);
        const Model& model = store->*row.model;
        std::set<std::string> kinds;
        for (int i = 1; i <= model.faces.count(); ++i) {
            kinds.insert(kind_name(model.faces[i].kind) + "/" + std::to_string(model.faces[i].picture));
        }
        EXPECT_EQ(kinds, intended(object_name(row)).kinds);
        all_kinds.insert(kinds.begin(), kinds.end());
    }
    // Together the objects show every drawn kind, and every bob picture as a bob.
    for (const char* kind : {"doublesided/0", "singlesided/0", "line/0", "bob/0", "bob/1", "bob/2", "bob/3", "bob/4",
                             "bob/5", "bob/6", "singlebob/0"}) {
        EXPECT_EQ(all_kinds.count(kind), 1u) << kind;
    }
}

// A closed solid wound outwards shows the faces on its near side; wound inwards, the show would draw its far
// side instead. So in every pose the visible single-sided faces lie nearer, on average, than the hidden ones.
TEST_F(ShowObjects, SingleSidedFacesShowTheNearSide) {
    for (const ShowModel& row : show_models) {
        Model& model = store->*row.model;
        SCOPED_TRACE(row.base_path);
        for (int pose = 0; pose < 24; ++pose) {
            const Rotation rotation = prepare_rotation(37.0f * pose, 71.0f * pose, 53.0f * pose);
            transform_vertices(rotation, model.vertices, store->rotated_points, store->projected_points);
            face_centroids(model.faces, store->rotated_points, store->centroids);
            mark_visible_faces(model.faces, model.normal_faces, store->projected_points);
            double shown = 0, hidden = 0;
            int shown_count = 0, hidden_count = 0;
            for (int i = 1; i <= model.faces.count(); ++i) {
                if (model.faces[i].kind != FaceKind::singlesided) {
                    continue;
                }
                (model.faces[i].visible ? shown : hidden) += store->centroids[i].z;
                ++(model.faces[i].visible ? shown_count : hidden_count);
            }
            if (shown_count + hidden_count == 0) {
                break;  // no single-sided faces in this object
            }
            ASSERT_GT(shown_count, 0) << "pose " << pose;
            ASSERT_GT(hidden_count, 0) << "pose " << pose;
            EXPECT_LT(shown / shown_count, hidden / hidden_count) << "pose " << pose;
        }
    }
}

}  // namespace
