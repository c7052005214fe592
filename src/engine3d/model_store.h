#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>

#include "engine3d/records.h"

// Capacities of the two sizes of model.
constexpr int small_model_entries   = 1000;  // entries per table of cowX, glenz and multiglenz
constexpr int large_model_entries   = 2000;  // entries per table of the other seven
constexpr int small_model_materials = 130;   // material capacity of the small models
constexpr int large_model_materials = 230;   // material capacity of the large models

// One of the ten show models: where it is read from, where it lives in the store and how big its tables are.
struct ShowModel {
    const char* base_path;  // read as base_path + ".obj" and base_path + ".mtl"
    Model ModelStore::*model;
    int entries_per_table;
    int material_capacity;
    int allocated;  // its place in the order the store allocates the models' tables in, from 0
};

// The ten models in reading order.
extern const ShowModel show_models[show_model_count];

// Allocates one model's seven tables, `entries_per_table` entries each but the materials, which get
// `material_capacity`, in the order vertices, normals, faces, normal_faces, file_faces, file_normal_faces,
// materials, and leaves the model empty. False as soon as one allocation fails.
bool allocate_model(Model& model, int entries_per_table, int material_capacity, StoreMemory& memory);

// What making the store gave: the store, or the message line of the allocation that failed.
struct MadeStore {
    std::unique_ptr<ModelStore> store;  // null when an allocation failed
    const char* failure = nullptr;      // that allocation's line
};

// Allocates the whole store in its fixed order, within `memory_limit` bytes: the four shared point tables
// (each table, then its 5000 entries, set to their placeholders), then the models, the three small ones first.
// Stops at the first allocation that fails.
MadeStore make_model_store(std::size_t memory_limit = StoreMemory::unlimited);

// Reads the ten show models into the store, in reading order. A model file that is malformed is reported on
// `out` with one line and leaves its model empty; a missing one leaves it empty without a word.
void load_show_models(ModelStore& store, std::ostream& out);
