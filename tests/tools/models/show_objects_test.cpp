// The ten committed objects as the show reads them: each loads with no message and within its tables, uses
// the face kinds it is meant to, has its single-sided faces wound outwards and stays on the screen while its
// scenes turn it.
#include "show_objects.h"

#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "common/bob_pictures.h"
#include "common/sfml_compat.h"
#include "engine3d/depth_order.h"
#include "engine3d/face_shading.h"
#include "engine3d/model_reader.h"
#include "engine3d/model_store.h"
#include "engine3d/object_scenes.h"
#include "engine3d/projection.h"
#include "show/steady_run.h"

namespace {

constexpr int drawn_face_budget  = 600;               // faces of one object after bob faces are split
constexpr int vertex_list_limit  = 1999;              // the reader's shared vertex list
constexpr int material_row_limit = 129;               // the reader's material rows
constexpr float bob_radius       = 30.0f;             // pixels, a plain bob's circle at any depth
constexpr double frame_step      = 1.0 / steady_fps;  // seconds between the frames a scene is checked at

// How far, in pixels from the screen centre, anything drawn reaches on each side; y downwards.
struct Reach {
    float left = 0, top = 0, right = 0, bottom = 0;

    void add(float x0, float y0, float x1, float y1) {
        left   = std::min(left, x0);
        top    = std::min(top, y0);
        right  = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    bool on_screen() const {
        return left >= -screen_centre_x && right <= screen_centre_x && top >= -screen_centre_y &&
               bottom <= screen_centre_y;
    }
};

std::ostream& operator<<(std::ostream& out, const Reach& r) {
    return out << "left " << r.left << ", top " << r.top << ", right " << r.right << ", bottom " << r.bottom;
}

// The part of a picture that is drawn, its pixels with any opacity: left, top, right, bottom around its
// origin, at scale 1.
struct DrawnBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

DrawnBox drawn_box(const BobPicture& picture) {
    const std::string file = std::string(picture.name) + ".png";
    sf::Image image;
    if (!image.loadFromFile(std::string(IGNITE_SOURCE_DIR) + "/filez/" + file)) {
        throw std::runtime_error("cannot read " + file);
    }
    unsigned x0 = image.getSize().x, y0 = image.getSize().y, x1 = 0, y1 = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            if (pixel_at(image, x, y).a > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    if (x1 == 0) {
        throw std::runtime_error(file + " draws nothing");
    }
    return {x0 - picture.origin_x, y0 - picture.origin_y, x1 - picture.origin_x, y1 - picture.origin_y};
}

// A bob drawn at (x, y) from the centre: the picture `selector` names at `factor` x the bob scale, or the
// circle when there is no such picture.
void add_bob(Reach& reach, const DrawnBox* boxes, int selector, float factor, float x, float y, float cz) {
    if (selector < 1 || selector > bob_picture_count || factor == 0) {
        reach.add(x - bob_radius, y - bob_radius, x + bob_radius, y + bob_radius);
        return;
    }
    const DrawnBox& box = boxes[selector];
    const float scale   = factor * bob_scale(cz);
    reach.add(x + box.left * scale, y + box.top * scale, x + box.right * scale, y + box.bottom * scale);
}

// What one frame of a model, already transformed and with its centroids, draws: every face of every kind.
void add_frame(Reach& reach, const DrawnBox* boxes, const Model& model, const PointTable& projected,
               const PointTable& centroids) {
    for (int i = 1; i <= model.faces.count(); ++i) {
        const Face& face = model.faces[i];
        const float cz   = centroids[i].z;
        if (face.kind == FaceKind::singlebob) {
            const PixelPoint middle = single_bob_position(face, projected);
            add_bob(reach, boxes, face.picture,
                    bob_pictures[std::clamp(face.picture, 0, bob_picture_count)].single_bob_factor,
                    static_cast<float>(middle.x) - screen_centre_x, static_cast<float>(middle.y) - screen_centre_y, cz);
            continue;
        }
        for (int j = 0; j < face.vertex_count; ++j) {
            const Point3& p = projected[face.indices[j]];
            if (face.kind == FaceKind::bob) {
                add_bob(reach, boxes, face.picture,
                        bob_pictures[std::clamp(face.picture, 0, bob_picture_count)].bob_factor, p.x, p.y, cz);
            } else {
                reach.add(p.x, p.y, p.x, p.y);
            }
        }
    }
}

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
        MadeStore made = make_model_store();
        ASSERT_NE(made.store, nullptr) << made.failure;
        store = made.store.release();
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
        EXPECT_LE(vertices, std::min(row.entries_per_table - 1, vertex_list_limit));
        EXPECT_LE(model.faces.count(), std::min(row.entries_per_table - 1, drawn_face_budget));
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

// Everything an object draws stays on the 1920 x 1080 screen in every frame of its scenes: the corners of
// its polygons and lines, its plain bobs with their circle, and the drawn part of each bob picture at the
// size the show gives it at its depth.
TEST_F(ShowObjects, EveryObjectStaysOnTheScreenThroughItsScenes) {
    DrawnBox boxes[bob_picture_count + 1];
    for (int p = 1; p <= bob_picture_count; ++p) {
        boxes[p] = drawn_box(bob_pictures[p]);
    }
    for (const ObjectScene& scene : object_scenes) {
        Model& model = store->*scene.model;
        Reach reach;
        for (double t = scene.window.from; t <= scene.window.to; t += frame_step) {
            const float show_time = static_cast<float>(t);
            const Rotation rotation =
                prepare_rotation(scene.angle_x.at(show_time), scene.angle_y.at(show_time), scene.angle_z.at(show_time));
            transform_vertices(rotation, model.vertices, store->rotated_points, store->projected_points);
            face_centroids(model.faces, store->rotated_points, store->centroids);
            add_frame(reach, boxes, model, store->projected_points, store->centroids);
        }
        const auto* row = std::find_if(std::begin(show_models), std::end(show_models),
                                       [&](const ShowModel& m) { return m.model == scene.model; });
        EXPECT_TRUE(reach.on_screen()) << row->base_path << " from " << scene.window.from << " s: " << reach;
    }
}

}  // namespace
