// The scene table: which scenes run when, at the float/double edges of their windows, with which angles; and
// block B drawing through it.

#include "engine3d/object_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "common/sfml_compat.h"
#include "engine3d/face_shading.h"
#include "render_fixture.h"
#include "scene_fixture.h"

namespace {

using S = ModelStore;

float float_nearest(double seconds) {
    return static_cast<float>(seconds);
}
float next_float_up(double seconds) {
    return std::nextafter(static_cast<float>(seconds), std::numeric_limits<float>::infinity());
}

// The models of the scenes that run at `show_time`, in table order.
std::vector<Model ModelStore::*> models_at(float show_time) {
    std::vector<Model ModelStore::*> models;
    for (const ObjectScene& scene : object_scenes) {
        if (scene.window.contains(show_time)) {
            models.push_back(scene.model);
        }
    }
    return models;
}

TEST(ObjectScenes, WhichModelsRunWhen) {
    struct Case {
        const char* name;
        float show_time;
        std::vector<Model ModelStore::*> models;
    };
    const Case cases[] = {
        {"before the first scene", 11.8f, {}},
        {"cow", 12.0f, {&S::cow_x}},
        {"float nearest 15.7 is below it: cow still", float_nearest(15.7), {&S::cow_x}},
        {"float nearest 25.3 is below it: no glenz yet", float_nearest(25.3), {}},
        {"next float up: glenz", next_float_up(25.3), {&S::glenz}},
        {"glenz", 30.0f, {&S::glenz}},
        {"multiglenz to the end of 41", 41.0f, {&S::multiglenz}},
        {"gap", 42.0f, {}},
        {"commodore from 43", 43.0f, {&S::demo_commodore}},
        {"float nearest 44.9 is above it: commodore over", float_nearest(44.9), {}},
        {"amigas", 45.0f, {&S::amigas}},
        {"multi twice", 70.0f, {&S::multi, &S::multi}},
        {"multi twice at 83", 83.0f, {&S::multi, &S::multi}},
        {"multi once", 84.0f, {&S::multi}},
        {"multi gone", 84.1f, {}},
        {"atari", 100.5f, {&S::atari_ok}},
        {"between atari and gizmo", 100.6f, {}},
        {"gizmo", 105.0f, {&S::gizmo}},
        {"tree from 111", 111.0f, {&S::dancing_tree}},
        {"after the tree", 132.5f, {}},
        {"before the end object", 142.9f, {}},
        {"end object from 143", 143.0f, {&S::end_object3}},
        {"end object to 163", 163.0f, {&S::end_object3}},
        {"after 163", next_float_up(163.0), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(models_at(c.show_time), c.models) << c.name << " at " << c.show_time;
    }
}

TEST(ObjectScenes, AnglesFollowTheShowTime) {
    struct Case {
        int scene;  // 1 to 11
        float show_time;
        float x, y, z;
    };
    const Case cases[] = {
        {1, 12.0f, 132, 276, 432},    {2, 30.0f, 1320, 1890, 1380}, {2, 25.5f, 1122, 1606.5f, 1173},
        {6, 70.0f, 3080, 4410, 3220}, {7, 70.0f, 3080, 4410, 3220}, {9, 105.0f, 210, 2520, 1050},
        {10, 111.0f, 0, 354, 180},    {10, 120.0f, 0, 390, 180},    {11, 150.0f, 2100, 1950, 2400},
    };
    for (const Case& c : cases) {
        const ObjectScene& scene = object_scenes[c.scene - 1];
        EXPECT_EQ(scene.angle_x.at(c.show_time), c.x) << "scene " << c.scene << " at " << c.show_time;
        EXPECT_EQ(scene.angle_y.at(c.show_time), c.y) << "scene " << c.scene << " at " << c.show_time;
        EXPECT_EQ(scene.angle_z.at(c.show_time), c.z) << "scene " << c.scene << " at " << c.show_time;
    }
}

// Block B with a half-transparent bob circle at the origin of every model slot, so that whatever the angles
// it lands on the screen centre: each running scene adds one layer there.
TEST(ObjectScenes, BlockBDrawsEachRunningSceneOnce) {
    RenderFixture& screen = shared_render_fixture();
    auto store            = fixture_store();
    for (const ObjectScene& scene : object_scenes) {
        set_fixture_model(store.get()->*scene.model, {{0, 0, 0}}, {{FaceKind::bob, 0, {1}}},
                          {{1.0f, 0.0f, 0.0f, 0.5f}});
    }
    struct Case {
        float show_time;
        int red;  // at the centre: 0 none, 127 once (alpha 127), 190 twice
    };
    const Case cases[] = {{30.0f, 127}, {42.0f, 0}, {70.0f, 190}, {84.0f, 127}, {84.1f, 0}, {111.0f, 127}};
    for (const Case& c : cases) {
        run_object_scenes(screen.cleared(), *store, screen.bob_sprites, c.show_time);
        const sf::Color centre = pixel_at(screen.image(), 960, 540);
        EXPECT_NEAR(centre.r, c.red, 1) << "at " << c.show_time;
        EXPECT_EQ(centre.g, 0) << "at " << c.show_time;
    }
}

// The colour a material of the amigas model is drawn in with fewer flashes: its row of the softened table, if any.
const float* softened_diffuse(int material) {
    for (const SoftenedMaterial& row : softened_materials) {
        if (row.model == &S::amigas && row.material == material) {
            return row.diffuse;
        }
    }
    return nullptr;
}

// With fewer flashes the softened materials are drawn in their colours, and nothing else changes: not the other
// materials, not the opacity, not the model's own table, not a model with none softened.
TEST(ObjectScenes, FewerFlashesSoftensOnlyTheMaterialsOfTheTable) {
    auto store                                 = fixture_store();
    const std::vector<FixtureMaterial> colours = {{0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.1f, 0.1f, 1.0f},
                                                  {1.0f, 1.0f, 1.0f, 0.8f}, {0.2f, 0.4f, 0.6f, 1.0f},
                                                  {0.9f, 0.8f, 0.7f, 0.6f}, {0.1f, 0.2f, 0.3f, 1.0f}};
    set_fixture_model(store->amigas, {{0, 0, 0}}, {}, colours);
    set_fixture_model(store->glenz, {{0, 0, 0}}, {}, colours);

    EXPECT_EQ(materials_to_draw(*store, &S::amigas, Flashing::full).entries, store->amigas.materials.entries);
    EXPECT_EQ(materials_to_draw(*store, &S::glenz, Flashing::reduced).entries, store->glenz.materials.entries);

    const MaterialTable drawn = materials_to_draw(*store, &S::amigas, Flashing::reduced);
    ASSERT_NE(drawn.entries, store->amigas.materials.entries);
    ASSERT_EQ(drawn.highest(), 5);
    int softened_count = 0;
    for (int m = 0; m <= 5; ++m) {
        SCOPED_TRACE("material " + std::to_string(m));
        const FixtureMaterial& own = colours[static_cast<std::size_t>(m)];
        const float* softened      = softened_diffuse(m);
        softened_count += softened != nullptr;
        EXPECT_EQ(drawn[m].diffuse[0], softened != nullptr ? softened[0] : own.red);
        EXPECT_EQ(drawn[m].diffuse[1], softened != nullptr ? softened[1] : own.green);
        EXPECT_EQ(drawn[m].diffuse[2], softened != nullptr ? softened[2] : own.blue);
        EXPECT_EQ(drawn[m].dissolve[0], own.opacity);
        EXPECT_EQ(store->amigas.materials[m].diffuse[1], own.green);  // the model keeps its own colours
    }
    EXPECT_EQ(softened_count, 4);  // the two checks, the ball pictures and the computer pictures
    EXPECT_EQ(softened_diffuse(0), nullptr);
}

// Outlines are red but for the Atari object's with fewer flashes, whose red is less saturated: under 0.8 of the
// linear sum, so that they make no red transition as they sweep by.
TEST(ObjectScenes, FewerFlashesSoftensOnlyTheAtariOutlines) {
    const struct {
        Model ModelStore::*model;
        Flashing flashing;
        bool softened;
    } cases[] = {{&S::atari_ok, Flashing::full, false},
                 {&S::atari_ok, Flashing::reduced, true},
                 {&S::end_object3, Flashing::reduced, false},
                 {&S::multi, Flashing::reduced, false}};

    const auto linear = [](std::uint8_t byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    for (const auto& c : cases) {
        const Rgba colour = outline_colour_to_draw(c.model, c.flashing);
        const double red = linear(colour.r), sum = red + linear(colour.g) + linear(colour.b);
        EXPECT_EQ(colour.a, 255);
        if (c.softened) {
            EXPECT_LT(red / sum, 0.8);
            EXPECT_GT(red / sum, 0.5);  // still a red
        } else {
            EXPECT_EQ(std::tie(colour.r, colour.g, colour.b), std::make_tuple(255, 0, 0));
        }
    }
}

// Block B draws a softened material in its softened colour only when asked to: a bob circle of the ball pictures'
// material at the origin, where one point gives the nearest shade whatever the angles.
TEST(ObjectScenes, BlockBDrawsTheSoftenedColourOnlyWithFewerFlashes) {
    RenderFixture& screen = shared_render_fixture();
    auto store            = fixture_store();
    set_fixture_model(store->amigas, {{0, 0, 0}}, {{FaceKind::bob, 3, {1}}},
                      {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {1.0f, 1.0f, 1.0f, 1.0f}});
    ASSERT_NE(softened_diffuse(3), nullptr);
    for (const Flashing flashing : {Flashing::full, Flashing::reduced}) {
        SCOPED_TRACE(flashing == Flashing::full ? "full" : "reduced");
        run_object_scenes(screen.cleared(), *store, screen.bob_sprites, 48.0f, flashing);
        Material drawn = store->amigas.materials[3];
        if (flashing == Flashing::reduced) {
            std::copy(softened_diffuse(3), softened_diffuse(3) + 3, drawn.diffuse);
        }
        const Rgba want        = bob_colour(drawn, 1.0f);
        const sf::Color centre = pixel_at(screen.image(), 960, 540);
        EXPECT_EQ(centre.r, want.r);
        EXPECT_EQ(centre.g, want.g);
        EXPECT_EQ(centre.b, want.b);
    }
}

}  // namespace
