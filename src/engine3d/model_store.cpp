#include "engine3d/model_store.h"

#include <cstdlib>
#include <ostream>

#include "engine3d/model_reader.h"

const ShowModel show_models[show_model_count] = {
    {"filez/multi", &ModelStore::multi, large_model_entries, large_model_materials},
    {"filez/dancing_tree", &ModelStore::dancing_tree, large_model_entries, large_model_materials},
    {"filez/cowX", &ModelStore::cow_x, small_model_entries, small_model_materials},
    {"filez/glenz", &ModelStore::glenz, small_model_entries, small_model_materials},
    {"filez/multiglenz", &ModelStore::multiglenz, small_model_entries, small_model_materials},
    {"filez/demo_commodore", &ModelStore::demo_commodore, large_model_entries, large_model_materials},
    {"filez/amigas", &ModelStore::amigas, large_model_entries, large_model_materials},
    {"filez/atari_ok", &ModelStore::atari_ok, large_model_entries, large_model_materials},
    {"filez/gizmo", &ModelStore::gizmo, large_model_entries, large_model_materials},
    {"filez/end_object3", &ModelStore::end_object3, large_model_entries, large_model_materials},
};

namespace {

// The order in which the models' tables are allocated: the three small models first.
constexpr Model ModelStore::*allocation_order[show_model_count] = {
    &ModelStore::cow_x,    &ModelStore::glenz,     &ModelStore::multiglenz, &ModelStore::demo_commodore,
    &ModelStore::amigas,   &ModelStore::multi,     &ModelStore::atari_ok,   &ModelStore::gizmo,
    &ModelStore::dancing_tree, &ModelStore::end_object3,
};

const char* const out_of_memory         = "Error: out of memory.";
const char* const out_of_memory_table   = "Error: out of memory vt_n.";  // the rotated-normal table itself
const char* const out_of_memory_entry   = "Error: out of memory _n.";    // one entry of the rotated-normal table

// A point table whose records come in one block, as the models' vertices and normals do.
bool allocate_point_block(PointTable& table, int capacity, StoreMemory& memory) {
    table.entries   = memory.take<Point3*>(capacity);
    Point3* records = table.entries == nullptr ? nullptr : memory.take<Point3>(capacity);
    if (records == nullptr) {
        return false;
    }
    for (int k = 0; k < capacity; ++k) {
        table.entries[k] = &records[k];
    }
    table.capacity = capacity;
    return true;
}

bool allocate_faces(FaceTable& table, int capacity, StoreMemory& memory) {
    table.entries  = memory.take<Face*>(capacity);
    Face* records  = table.entries == nullptr ? nullptr : memory.take<Face>(capacity);
    if (records == nullptr) {
        return false;
    }
    for (int i = 0; i < capacity; ++i) {
        table.entries[i] = &records[i];
    }
    table.capacity = capacity;
    return true;
}

// One shared table: the table of references, then every entry on its own, set to the placeholder. Returns the
// message of the allocation that failed, or null.
const char* allocate_shared(PointTable& table, Point3 placeholder, const char* table_message,
                            const char* entry_message, StoreMemory& memory) {
    table.entries = memory.take<Point3*>(shared_table_entries);
    if (table.entries == nullptr) {
        return table_message;
    }
    for (int k = 0; k < shared_table_entries; ++k) {
        table.entries[k] = memory.take<Point3>(1);
        if (table.entries[k] == nullptr) {
            return entry_message;
        }
        *table.entries[k] = placeholder;
    }
    table.capacity = shared_table_entries;
    return nullptr;
}

}  // namespace

void StoreMemory::FreeBlock::operator()(void* block) const { std::free(block); }

void* StoreMemory::take_bytes(std::size_t bytes) {
    if (bytes > left_) {
        return nullptr;
    }
    void* block = std::malloc(bytes);
    if (block == nullptr) {
        return nullptr;
    }
    blocks_.emplace_back(block);
    left_ -= bytes;
    return block;
}

bool allocate_model(Model& model, int capacity, int material_capacity, StoreMemory& memory) {
    model.capacity          = capacity;
    model.material_capacity = material_capacity;
    const bool allocated    = allocate_point_block(model.vertices, capacity, memory) &&
                           allocate_point_block(model.normals, capacity, memory) &&
                           allocate_faces(model.faces, capacity, memory) &&
                           allocate_faces(model.normal_faces, capacity, memory) &&
                           allocate_faces(model.file_faces, capacity, memory) &&
                           allocate_faces(model.file_normal_faces, capacity, memory) &&
                           (model.materials.entries = memory.take<Material>(material_capacity)) != nullptr;
    if (!allocated) {
        return false;
    }
    model.materials.capacity = material_capacity;
    clear_model(model);
    return true;
}

std::unique_ptr<ModelStore> make_model_store(std::ostream& out, std::size_t memory_limit) {
    auto store = std::make_unique<ModelStore>(memory_limit);
    StoreMemory& memory = store->memory;
    const char* failure = allocate_shared(store->rotated_points, {7, 8, 9}, out_of_memory, out_of_memory, memory);
    if (failure == nullptr) {
        failure = allocate_shared(store->vt_n, {27, 28, 29}, out_of_memory_table, out_of_memory_entry, memory);
    }
    if (failure == nullptr) {
        failure = allocate_shared(store->projected_points, {7, 8, 9}, out_of_memory, out_of_memory, memory);
    }
    if (failure == nullptr) {
        failure = allocate_shared(store->centroids, {22, 23, 24}, out_of_memory, out_of_memory, memory);
    }
    for (Model ModelStore::*member : allocation_order) {
        if (failure != nullptr) {
            break;
        }
        for (const ShowModel& show_model : show_models) {
            if (show_model.model == member &&
                !allocate_model(store.get()->*member, show_model.capacity, show_model.material_capacity, memory)) {
                failure = out_of_memory;
            }
        }
    }
    if (failure != nullptr) {
        out << failure << std::endl;
        return nullptr;
    }
    return store;
}

ModelStore* allocate_model_store(std::ostream& out) { return make_model_store(out).release(); }

void load_show_models(ModelStore& store, std::ostream& out) {
    for (const ShowModel& show_model : show_models) {
        load_model(show_model.base_path, store.*show_model.model, out);
    }
}
