#include "engine3d/object_scenes.h"

#include <cstring>

#include "common/end_shift.h"
#include "engine3d/depth_order.h"
#include "engine3d/face_drawing.h"
#include "engine3d/model_store.h"
#include "engine3d/projection.h"

namespace {

using S = ModelStore;

constexpr AngleFormula still(float degrees) {
    return AngleFormula{0.0f, degrees};
}
constexpr AngleFormula turning(float per_second) {
    return AngleFormula{per_second, 0.0f};
}

// The end object's window moves with the end sequence; its bounds are whole seconds.
constexpr double end_object_from = 143 - end_shift;
constexpr double end_object_to   = 163 - end_shift;

}  // namespace

// clang-format off
const ObjectScene object_scenes[object_scene_count] = {
    {&S::cow_x,          {11.85, 15.7},    turning(11), turning(23), turning(36)},
    {&S::glenz,          {25.3, 33.41},    turning(44), turning(63), turning(46)},
    {&S::multiglenz,     {34.1, 41.0},     turning(44), turning(63), turning(46)},
    {&S::demo_commodore, {43.0, 44.9},     turning(44), turning(63), turning(46)},
    {&S::amigas,         {45.0, 50.9},     turning(44), turning(63), turning(46)},
    // Scenes 6 and 7 draw one model twice with the same angles, the second copy over the first.
    {&S::multi,          {68.85, 83.0},    turning(44), turning(63), turning(46)},
    {&S::multi,          {68.85, 84.05},   turning(44), turning(63), turning(46)},
    {&S::atari_ok,       {85.0, 100.5},    turning(44), turning(63), turning(46)},
    {&S::gizmo,          {100.92, 110.0},  turning(2),  turning(24), turning(10)},
    {&S::dancing_tree,   {111.0, 132.39},  still(0),    AngleFormula{4, -90}, still(180)},
    {&S::end_object3,    {end_object_from, end_object_to}, turning(14), turning(13), turning(16)},
};
// clang-format on

const char* scene_model_name(const ObjectScene& scene) {
    for (const ShowModel& model : show_models) {
        if (model.model == scene.model) {
            const char* slash = std::strrchr(model.base_path, '/');
            return slash != nullptr ? slash + 1 : model.base_path;
        }
    }
    return "";
}

void run_scene_pipeline(sf::RenderTarget& target, ModelStore& store, Model& model, float angle_x, float angle_y,
                        float angle_z, const BobSprites& bob_sprites) {
    const Rotation rotation = prepare_rotation(angle_x, angle_y, angle_z);
    transform_vertices(rotation, model.vertices, store.rotated_points, store.projected_points);
    face_centroids(model.faces, store.rotated_points, store.centroids);
    sort_faces(model.faces, model.normal_faces, store.centroids);
    mark_visible_faces(model.faces, model.normal_faces, store.projected_points);
    draw_faces(target, model.faces, model.materials, store.projected_points, store.centroids, store.rotated_points,
               bob_sprites);
}

void run_object_scenes(sf::RenderTarget& target, ModelStore& store, const BobSprites& bob_sprites, float show_time) {
    for (const ObjectScene& scene : object_scenes) {
        if (scene.window.contains(show_time)) {
            run_scene_pipeline(target, store, store.*scene.model, scene.angle_x.at(show_time),
                               scene.angle_y.at(show_time), scene.angle_z.at(show_time), bob_sprites);
        }
    }
}
