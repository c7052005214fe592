#include "engine3d/object_scenes.h"

#include <algorithm>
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

// With fewer flashes, what flashes past the thresholds of WCAG 2.3.1 is drawn softer for the whole of its scenes, so
// that nothing changes its look while on screen:
// - The chequered ball of the amigas scene spins its red and white checks across a third of the screen: each check
//   that passes changes the relative luminance by 0.4 to 0.8 and turns to or from saturated red, which makes 4 to 7
//   general flashes a second over the 10-degree fields it covers. Its checks are drawn red and a rosy grey of nearly
//   the same light: at every depth shade the two differ by at most 0.03 in relative luminance, under half the 0.1 of
//   a general transition, and by at most 0.17 in CIE 1976 u'v', under the 0.2 of a red one. A pixel the checks sweep
//   over makes no transition, and the ball stays chequered by its hue.
// - The pictures of balls and computers, and the circles, that orbit the ball and the Commodore object are bright on
//   a dark background and move so fast that fields half as wide and high see them come and go up to 25 times a
//   second. Drawn at half their light they stay under two flashes a second there; at 0.6 of it they do not (10).
// - The cows sweep over the black screen in the same way, 9 flashes a second in the smaller fields; at half their
//   light, none (at 0.7, 6).
// - Over the Atari object's dark sky the computers orbiting it made up to 15 flashes a second in the smaller fields:
//   at 0.4 of their light, at most one (at half, 5). The red outlines of "OK" turned to and from saturated red as they
//   swept by, up to 5 red flashes a second there: drawn in a red of less saturation (`softened_outlines`, red 0.70 of
//   the linear sum, under the 0.8 of a saturated red), they make no red transition. Its red faces stay as made.
// (tests/tools/capture/flashes_test.cpp counts the checks' flashes through the shading.)
// clang-format off
const SoftenedMaterial softened_materials[softened_material_count] = {
    {&S::amigas, 1, {1.00f, 0.30f, 0.30f}},  // red check, from 1.00 0.10 0.10
    {&S::amigas, 2, {0.64f, 0.55f, 0.55f}},  // white check, from 1.00 1.00 1.00
    {&S::amigas, 3, {0.50f, 0.50f, 0.50f}},  // ball pictures, from 1.00 1.00 1.00
    {&S::amigas, 4, {0.50f, 0.50f, 0.50f}},  // computer pictures, from 1.00 1.00 1.00
    {&S::demo_commodore, 4, {0.50f, 0.50f, 0.50f}},  // computer pictures, from 1.00 1.00 1.00
    {&S::demo_commodore, 5, {0.25f, 0.40f, 0.50f}},  // circles, from 0.50 0.80 1.00
    {&S::cow_x, 3, {0.50f, 0.50f, 0.50f}},           // cow pictures, from 1.00 1.00 1.00
    {&S::cow_x, 4, {0.50f, 0.50f, 0.50f}},           // cow pictures, from 1.00 1.00 1.00
    {&S::atari_ok, 3, {0.40f, 0.40f, 0.40f}},        // computer pictures, from 1.00 1.00 1.00
};
const SoftenedOutline softened_outlines[softened_outline_count] = {
    {&S::atari_ok, {230, 115, 115, 255}},  // "OK", from 255 0 0: red is 0.70 of the linear sum, under 0.8
};
// clang-format on

Rgba outline_colour_to_draw(Model ModelStore::*which, Flashing flashing) {
    if (flashing == Flashing::reduced) {
        for (const SoftenedOutline& row : softened_outlines) {
            if (row.model == which) {
                return row.colour;
            }
        }
    }
    return outline_red;
}

MaterialTable materials_to_draw(ModelStore& store, Model ModelStore::*which, Flashing flashing) {
    const MaterialTable own = (store.*which).materials;
    const auto softens      = [which](const SoftenedMaterial& row) { return row.model == which; };
    if (flashing == Flashing::full ||
        std::none_of(std::begin(softened_materials), std::end(softened_materials), softens)) {
        return own;
    }
    std::vector<Material>& room = store.softened_room;
    room.assign(own.entries, own.entries + own.capacity);
    for (const SoftenedMaterial& row : softened_materials) {
        if (softens(row) && row.material <= own.highest()) {
            std::copy(std::begin(row.diffuse), std::end(row.diffuse),
                      room[static_cast<std::size_t>(row.material)].diffuse);
        }
    }
    return MaterialTable{room.data(), own.capacity};
}

const char* scene_model_name(const ObjectScene& scene) {
    for (const ShowModel& model : show_models) {
        if (model.model == scene.model) {
            const char* slash = std::strrchr(model.base_path, '/');
            return slash != nullptr ? slash + 1 : model.base_path;
        }
    }
    return "";
}

namespace {

void run_pipeline(sf::RenderTarget& target, ModelStore& store, Model& model, const MaterialTable& materials,
                  float angle_x, float angle_y, float angle_z, const BobSprites& bob_sprites,
                  Rgba outline_colour = outline_red) {
    const Rotation rotation = prepare_rotation(angle_x, angle_y, angle_z);
    transform_vertices(rotation, model.vertices, store.rotated_points, store.projected_points);
    face_centroids(model.faces, store.rotated_points, store.centroids);
    sort_faces(model.faces, model.normal_faces, store.centroids);
    mark_visible_faces(model.faces, model.normal_faces, store.projected_points);
    draw_faces(target, model.faces, materials, store.projected_points, store.centroids, store.rotated_points,
               bob_sprites, outline_colour);
}

}  // namespace

void run_scene_pipeline(sf::RenderTarget& target, ModelStore& store, Model& model, float angle_x, float angle_y,
                        float angle_z, const BobSprites& bob_sprites) {
    run_pipeline(target, store, model, model.materials, angle_x, angle_y, angle_z, bob_sprites);
}

void run_object_scenes(sf::RenderTarget& target, ModelStore& store, const BobSprites& bob_sprites, float show_time,
                       Flashing flashing) {
    for (const ObjectScene& scene : object_scenes) {
        if (scene.window.contains(show_time)) {
            run_pipeline(target, store, store.*scene.model, materials_to_draw(store, scene.model, flashing),
                         scene.angle_x.at(show_time), scene.angle_y.at(show_time), scene.angle_z.at(show_time),
                         bob_sprites, outline_colour_to_draw(scene.model, flashing));
        }
    }
}
