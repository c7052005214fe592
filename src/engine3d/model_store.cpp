#include "engine3d/model_store.h"

#include <sys/mman.h>

#include <cstdlib>
#include <ostream>
#include <type_traits>
#include <utility>

#include "common/show_files.h"
#include "engine3d/model_reader.h"

// The ten models in the order they are read. Each row: the files' path without ".obj" and ".mtl"; the store's slot
// for the model; the entries of each of its tables; the rows of its material table; and its place in the order
// the store allocates the tables in, which differs from the reading order: the three small models come first.
// clang-format off
const ShowModel show_models[show_model_count] = {
    // files                          slot                         entries per table    materials              allocated
    {SHOW_FILE("multi"),             &ModelStore::multi,          large_model_entries, large_model_materials, 5},
    {SHOW_FILE("dancing_tree"),      &ModelStore::dancing_tree,   large_model_entries, large_model_materials, 8},
    {SHOW_FILE("cowX"),              &ModelStore::cow_x,          small_model_entries, small_model_materials, 0},
    {SHOW_FILE("glenz"),             &ModelStore::glenz,          small_model_entries, small_model_materials, 1},
    {SHOW_FILE("multiglenz"),        &ModelStore::multiglenz,     small_model_entries, small_model_materials, 2},
    {SHOW_FILE("demo_commodore"),    &ModelStore::demo_commodore, large_model_entries, large_model_materials, 3},
    {SHOW_FILE("amigas"),            &ModelStore::amigas,         large_model_entries, large_model_materials, 4},
    {SHOW_FILE("atari_ok"),          &ModelStore::atari_ok,       large_model_entries, large_model_materials, 6},
    {SHOW_FILE("gizmo"),             &ModelStore::gizmo,          large_model_entries, large_model_materials, 7},
    {SHOW_FILE("end_object3"),       &ModelStore::end_object3,    large_model_entries, large_model_materials, 9},
};
// clang-format on

namespace {

// The model allocated `place`-th.
const ShowModel& allocated_model(int place) {
    for (const ShowModel& show_model : show_models) {
        if (show_model.allocated == place) {
            return show_model;
        }
    }
    std::abort();  // the table gives every place to one model (tested)
}

constexpr std::size_t mapped_block_bytes = 16384;  // blocks from this size up are mapped from the system

// The show's out-of-memory lines, part of its output: anything that watches the show's standard output (the
// start-up tests, a script around the show) matches them word for word. One line serves every table but the
// rotated normals', which name themselves.
const char* const out_of_memory       = "Error: out of memory.";
const char* const out_of_memory_table = "Error: out of memory vt_n.";  // the rotated-normal table itself
const char* const out_of_memory_entry = "Error: out of memory _n.";    // one entry of the rotated-normal table

// A table of references whose records come in one block, as every model table of points or faces has: the
// references first, then the records.
template <typename Table>
bool allocate_table(Table& table, int capacity, StoreMemory& memory) {
    using Reference = std::remove_pointer_t<decltype(table.entries)>;  // Point3* or Face*
    table.entries   = memory.take<Reference>(capacity);
    auto* records   = table.entries == nullptr ? nullptr : memory.take<std::remove_pointer_t<Reference>>(capacity);
    if (records == nullptr) {
        return false;
    }
    for (int k = 0; k < capacity; ++k) {
        table.entries[k] = &records[k];
    }
    table.capacity = capacity;
    return true;
}

// A shared table that the pipeline reads: the table of references, then its records in one block, all set to
// the placeholder.
bool allocate_shared(PointTable& table, Point3 placeholder, StoreMemory& memory) {
    if (!allocate_table(table, shared_table_entries, memory)) {
        return false;
    }
    for (int k = 0; k < shared_table_entries; ++k) {
        table[k] = placeholder;
    }
    return true;
}

// The rotated-normal table, which nothing reads: the table, then every entry on its own, each failure with a
// message of its own. Returns the message of the allocation that failed, or null.
const char* allocate_rotated_normals(PointTable& table, StoreMemory& memory) {
    table.entries = memory.take<Point3*>(shared_table_entries);
    if (table.entries == nullptr) {
        return out_of_memory_table;
    }
    for (int k = 0; k < shared_table_entries; ++k) {
        table.entries[k] = memory.take<Point3>(1);
        if (table.entries[k] == nullptr) {
            return out_of_memory_entry;
        }
        *table.entries[k] = Point3{27, 28, 29};
    }
    table.capacity = shared_table_entries;
    return nullptr;
}

}  // namespace

void StoreMemory::FreeBlock::operator()(void* block) const {
    if (mapped > 0) {
        munmap(block, mapped);
    } else {
        std::free(block);
    }
}

void* StoreMemory::take_bytes(std::size_t bytes) {
    if (bytes > left_) {
        return nullptr;
    }
    // A fresh mapping reads as zeros and gets its pages only as they are written; the heap's calloc has to clear
    // what it hands out, which is cheap for small blocks.
    const bool mapped = bytes >= mapped_block_bytes;
    void* block       = mapped ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                               : std::calloc(bytes, 1);
    if (block == nullptr || block == MAP_FAILED) {
        return nullptr;
    }
    blocks_.emplace_back(block, FreeBlock{mapped ? bytes : 0});
    left_ -= bytes;
    return block;
}

bool allocate_model(Model& model, int entries_per_table, int material_capacity, StoreMemory& memory) {
    model.entries_per_table = entries_per_table;
    model.material_capacity = material_capacity;
    const bool allocated    = allocate_table(model.vertices, entries_per_table, memory) &&
                           allocate_table(model.normals, entries_per_table, memory) &&
                           allocate_table(model.faces, entries_per_table, memory) &&
                           allocate_table(model.normal_faces, entries_per_table, memory) &&
                           allocate_table(model.file_faces, entries_per_table, memory) &&
                           allocate_table(model.file_normal_faces, entries_per_table, memory) &&
                           (model.materials.entries = memory.take<Material>(material_capacity)) != nullptr;
    if (!allocated) {
        return false;
    }
    model.materials.capacity = material_capacity;
    clear_model(model);
    return true;
}

namespace {

// Every table of the store in its order; the message of the allocation that failed, or null.
const char* allocate_store(ModelStore& store) {
    StoreMemory& memory = store.memory;
    if (!allocate_shared(store.rotated_points, {7, 8, 9}, memory)) {
        return out_of_memory;
    }
    if (const char* failure = allocate_rotated_normals(store.rotated_normals, memory)) {
        return failure;
    }
    if (!allocate_shared(store.projected_points, {7, 8, 9}, memory) ||
        !allocate_shared(store.centroids, {22, 23, 24}, memory)) {
        return out_of_memory;
    }
    for (int place = 0; place < show_model_count; ++place) {
        const ShowModel& show_model = allocated_model(place);
        if (!allocate_model(store.*show_model.model, show_model.entries_per_table, show_model.material_capacity,
                            memory)) {
            return out_of_memory;
        }
    }
    return nullptr;
}

}  // namespace

MadeStore make_model_store(std::size_t memory_limit) {
    auto store = std::make_unique<ModelStore>(memory_limit);
    if (const char* failure = allocate_store(*store)) {
        return MadeStore{nullptr, failure};
    }
    return MadeStore{std::move(store), nullptr};
}

void load_show_models(ModelStore& store, std::ostream& out) {
    for (const ShowModel& show_model : show_models) {
        load_model(show_model.base_path, store.*show_model.model, out);
    }
}
