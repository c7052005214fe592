#pragma once

// The records of the 3D engine: points, faces, materials, the fixed-capacity tables of one model and the store
// that holds the ten models and the per-frame tables they all pass through.
//
// Every table is counted: entry 0 is a header that carries the number of entries in use, and the real entries
// are numbered from 1, so the 1-based indices of the model files are table positions as they stand. Tables of
// points and faces hold references to separately allocated records; reordering a table swaps references.

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

struct Point3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

enum class FaceKind : int {
    none        = 0,  // before the first "usemtl" with a kind word; never drawn
    doublesided = 1,  // filled polygon, both sides
    singlesided = 2,  // filled polygon, front side only
    line        = 3,  // closed red outline
    bob         = 4,  // one bob at every vertex; split into one-vertex faces when loaded
    singlebob   = 5,  // one bob at the average of the vertices
    stencil     = 6,  // never drawn
    bigline     = 7,  // never marked visible
};

// One face. In the header record of a face table, `vertex_count` is the number of faces in the table.
struct Face {
    int vertex_count   = 0;               // number of indices
    int material       = 0;               // position in the model's materials table
    FaceKind kind      = FaceKind::none;  // how the face is drawn
    int picture        = 0;               // bob picture selector, 1 to 6 picks a picture
    int visible        = 0;               // 1 when the face is to be drawn this frame
    const int* indices = nullptr;         // indices[0] to indices[vertex_count - 1]: 1-based vertex (or normal)
                                          // indices in file order; they never change after loading
};

// One material: 7 floats. In entry 0 of a materials table, `number` is the model's highest material number,
// and the rest is material 0.
struct Material {
    float number      = 0.0f;
    float diffuse[3]  = {};  // red, green, blue, 0 to 1
    float dissolve[3] = {};  // [0] is the opacity, 0 to 1; [1] and [2] are never read
};

// A counted table of references to points. Entry 0 is the header.
struct PointTable {
    Point3** entries = nullptr;
    int capacity     = 0;  // entries 0 to capacity - 1 exist

    Point3& operator[](int k) { return *entries[k]; }
    const Point3& operator[](int k) const { return *entries[k]; }
};

// A counted table of references to face records. Entry 0 refers to the header record, whose `vertex_count`
// is the number of faces.
struct FaceTable {
    Face** entries = nullptr;
    int capacity   = 0;  // entries 0 to capacity - 1 exist

    Face& operator[](int i) { return *entries[i]; }
    const Face& operator[](int i) const { return *entries[i]; }
    int count() const { return entries[0]->vertex_count; }
};

// A counted table of materials, entries 0 to the highest material number.
struct MaterialTable {
    Material* entries = nullptr;
    int capacity      = 0;  // entries 0 to capacity - 1 exist

    Material& operator[](int m) { return entries[m]; }
    const Material& operator[](int m) const { return entries[m]; }
    int highest() const { return static_cast<int>(entries[0].number); }
};

// One object of the show: its tables, all of `entries_per_table` entries except the materials.
struct Model {
    Model()                        = default;
    Model(const Model&)            = delete;
    Model& operator=(const Model&) = delete;

    int entries_per_table = 0;  // header included
    int material_capacity = 0;  // entries of `materials`

    PointTable vertices;  // header x = y = z = vertex count
    PointTable normals;   // header x = y = z = normal count; not drawn
    FaceTable faces;      // the drawing table: file faces with every "bob" face split per vertex
    // The normal-face tables are read in and kept in step with the faces by the sort and the marking, but nothing
    // is shaded by normals: they stay because the store's layout, its allocation order and its out-of-memory
    // lines are counted with them, and a malformed normal index must still reject the model (a fixture of the
    // reader's tests, word_for_normal_index.obj, holds it to that).
    FaceTable normal_faces;       // record i belongs to record i of `faces`; normal indices
    FaceTable file_faces;         // one record per "f" line, in file order
    FaceTable file_normal_faces;  // the same faces with their normal indices
    MaterialTable materials;      // entry 0 is the header and material 0
    int face_count        = 0;    // "f" lines read
    int normal_face_count = 0;    // equals face_count

    std::vector<int> index_store;  // the indices every face record of this model points into; set when loaded
};

// Where the store's memory comes from: the system, within a limit in bytes, so that any one allocation can be
// made to fail. Everything taken lives as long as the StoreMemory. Blocks come zeroed; large ones are mapped
// from the system page by page, so that the pages of a table's unused entries are never touched and take no
// memory.
class StoreMemory {
public:
    static constexpr std::size_t unlimited = std::numeric_limits<std::size_t>::max();

    explicit StoreMemory(std::size_t limit = unlimited) : left_(limit) {}
    StoreMemory(const StoreMemory&)            = delete;
    StoreMemory& operator=(const StoreMemory&) = delete;

    // `count` value-initialised objects of T in one block; null when the limit or the system does not allow it.
    template <typename T>
    T* take(std::size_t count);

private:
    struct FreeBlock {
        std::size_t mapped = 0;  // bytes of a page mapping; 0 for a block from the heap
        void operator()(void* block) const;
    };
    void* take_bytes(std::size_t bytes);

    std::size_t left_;
    std::vector<std::unique_ptr<void, FreeBlock>> blocks_;
};

// The store's records, which are all zero bytes when value-initialised (a test checks it): a zeroed block holds
// them ready as it is, without a write to any of its pages.
template <typename T>
constexpr bool zero_filled_record = std::is_pointer<T>::value || std::is_same<T, Point3>::value ||
                                    std::is_same<T, Face>::value || std::is_same<T, Material>::value;

template <typename T>
T* StoreMemory::take(std::size_t count) {
    static_assert(std::is_trivially_destructible<T>::value, "store records are never destroyed one by one");
    static_assert(zero_filled_record<T>, "a zeroed block holds value-initialised records of T");
    if (count == 0 || count > std::numeric_limits<std::size_t>::max() / sizeof(T)) {
        return nullptr;
    }
    return static_cast<T*>(take_bytes(count * sizeof(T)));
}

constexpr int shared_table_entries = 5000;  // entries of each per-frame point table
constexpr int show_model_count     = 10;    // models read at start-up

// The ten models and the per-frame point tables shared by every scene.
struct ModelStore {
    explicit ModelStore(std::size_t memory_limit = StoreMemory::unlimited) : memory(memory_limit) {}
    ModelStore(const ModelStore&)            = delete;
    ModelStore& operator=(const ModelStore&) = delete;

    PointTable rotated_points;    // vertices after rotation; entry 0 = (count, smallest z, largest z)
    PointTable rotated_normals;   // room for rotated normals; unread, kept as the normal faces are
    PointTable projected_points;  // vertices on the screen plane, from the screen centre (x, y)
    PointTable centroids;         // face centroids of the model drawn last; entry 0 x = face count
    // The materials of the model being drawn, with some of them softened, when the show flashes less; kept from
    // frame to frame so that its room is taken once.
    std::vector<Material> softened_room;

    Model multi;
    Model dancing_tree;
    Model cow_x;
    Model glenz;
    Model multiglenz;
    Model demo_commodore;
    Model amigas;
    Model atari_ok;
    Model gizmo;
    Model end_object3;

    StoreMemory memory;  // owns every table and record above
};
