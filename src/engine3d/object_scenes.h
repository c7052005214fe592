#pragma once

// Block B of the show: the eleven object scenes. Each spins one model at the centre of the screen inside its
// own time window; every scene runs the same pipeline from the unrotated model, every frame.

#include <SFML/Graphics/RenderTarget.hpp>
#include <vector>

#include "common/bob_pictures.h"
#include "common/flashing.h"
#include "common/time_window.h"
#include "engine3d/face_shading.h"
#include "engine3d/records.h"

// An angle in degrees as a function of the show time: per_second x t + offset, in single precision.
struct AngleFormula {
    float per_second;  // degrees per second
    float offset;      // degrees

    constexpr float at(float show_time) const { return per_second * show_time + offset; }
};

// One row of the scene table.
struct ObjectScene {
    Model ModelStore::*model;
    TimeWindow window;
    AngleFormula angle_x;
    AngleFormula angle_y;
    AngleFormula angle_z;
};

constexpr int object_scene_count = 11;

// The scenes in the order they are tested and drawn.
extern const ObjectScene object_scenes[object_scene_count];

// A material drawn in another colour when the show flashes less.
struct SoftenedMaterial {
    Model ModelStore::*model;
    int material;      // its number in the model's materials
    float diffuse[3];  // the colour drawn instead: red, green, blue, 0 to 1
};

constexpr int softened_material_count = 9;

extern const SoftenedMaterial softened_materials[softened_material_count];

// The outlines of a model drawn in another colour when the show flashes less.
struct SoftenedOutline {
    Model ModelStore::*model;
    Rgba colour;
};

constexpr int softened_outline_count = 1;

extern const SoftenedOutline softened_outlines[softened_outline_count];

// The colour the outlines of model `which` are drawn in: red, or with `Flashing::reduced` its softened colour if it
// has one.
Rgba outline_colour_to_draw(Model ModelStore::*which, Flashing flashing);

// The materials the store's model `which` is drawn with: its own, or with `Flashing::reduced` and any of them
// softened, a copy in the store's `softened_room` with the softened colours.
MaterialTable materials_to_draw(ModelStore& store, Model ModelStore::*which, Flashing flashing);

// The base name of the model a scene draws ("multiglenz"), as the model store reads it, without its folder.
const char* scene_model_name(const ObjectScene& scene);

// One frame of one scene: rotate and project the model by the three angles (degrees), order its faces and
// mark the visible ones, then draw them.
void run_scene_pipeline(sf::RenderTarget& target, ModelStore& store, Model& model, float angle_x, float angle_y,
                        float angle_z, const BobSprites& bob_sprites);

// Block B: every scene whose window holds `show_time`, in table order, flashing as much as `flashing` lets.
void run_object_scenes(sf::RenderTarget& target, ModelStore& store, const BobSprites& bob_sprites, float show_time,
                       Flashing flashing = Flashing::full);
