/*
 * Tests the model store: the sizes and order of its models, the placeholders in its shared tables,
 * and that zeroed blocks read as value-initialised records. It also checks that untouched record
 * pages stay out of memory, which allocation fails under a byte limit, and that the show's models
 * load by name from a working folder. The byte arithmetic in shared_table_bytes, model_bytes and
 * store_bytes follows the store's layout. The shortage limits and the exact fit of one model rely
 * on it to land on known allocations.
 */
#include "engine3d/model_store.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each shared entry costs a reference and the point it refers to.
constexpr std::size_t shared_table_bytes = shared_table_entries * (sizeof(Point3*) + sizeof(Point3));

std::size_t model_bytes(int capacity, int material_capacity) {
    const std::size_t k = static_cast<std::size_t>(capacity);
    // Two point tables (vertices and normals) and four face tables, each of capacity references
    // and records, plus the materials block. Capacity 1000 gives 2000 point entries and 4000 face
    // entries.
    return 2 * k * (sizeof(Point3*) + sizeof(Point3)) + 4 * k * (sizeof(Face*) + sizeof(Face)) +
           static_cast<std::size_t>(material_capacity) * sizeof(Material);
}

std::size_t store_bytes() {
    // Four shared tables: rotated points, rotated normals, projected points and centroids.
    std::size_t bytes = 4 * shared_table_bytes;
    for (const ShowModel& show_model : show_models) {
        bytes += model_bytes(show_model.entries_per_table, show_model.material_capacity);
    }
    return bytes;
}

TEST(ModelStore, HoldsTheTenModelsInReadingOrder) {
    const char* const names[show_model_count] = {
        "filez/multi",          "filez/dancing_tree", "filez/cowX",     "filez/glenz", "filez/multiglenz",
        "filez/demo_commodore", "filez/amigas",       "filez/atari_ok", "filez/gizmo", "filez/end_object3"};
    const MadeStore made                     = make_model_store();
    const std::unique_ptr<ModelStore>& store = made.store;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(made.failure, nullptr);
    for (int i = 0; i < show_model_count; ++i) {
        const ShowModel& show_model = show_models[i];
        EXPECT_STREQ(show_model.base_path, names[i]);
        const bool small = i >= 2 && i <= 4;  // cowX, glenz and multiglenz
        EXPECT_EQ(show_model.entries_per_table, small ? 1000 : 2000) << names[i];
        EXPECT_EQ(show_model.material_capacity, small ? 130 : 230) << names[i];

        // show_model.model is a pointer to a Model member of ModelStore, applied through ->*.
        const Model& model = store.get()->*show_model.model;
        EXPECT_EQ(model.entries_per_table, show_model.entries_per_table);
        for (const PointTable* table : {&model.vertices, &model.normals}) {
            EXPECT_EQ(table->capacity, show_model.entries_per_table) << names[i];
            // A fresh point table's header reads zero entries.
            EXPECT_EQ((*table)[0].x, 0.0f) << names[i];
        }
        for (const FaceTable* table :
             {&model.faces, &model.normal_faces, &model.file_faces, &model.file_normal_faces}) {
            EXPECT_EQ(table->capacity, show_model.entries_per_table) << names[i];
            EXPECT_EQ(table->count(), 0) << names[i];
        }
        EXPECT_EQ(model.materials.capacity, show_model.material_capacity) << names[i];
        EXPECT_EQ(model.materials.highest(), 0) << names[i];
    }
    // The third entry of show_models selects the store's cow_x member.
    EXPECT_EQ(&(store.get()->*show_models[2].model), &store->cow_x);
}

TEST(ModelStore, AllocatesTheSmallModelsFirstAndEveryModelOnce) {
    // Reading positions in the order their tables are allocated, as the out-of-memory lines of start-up follow it.
    const int expected[show_model_count] = {2, 3, 4, 5, 6, 0, 7, 8, 1, 9};
    for (int place = 0; place < show_model_count; ++place) {
        int holders = 0;
        int holder  = -1;
        for (int i = 0; i < show_model_count; ++i) {
            // allocated holds a model's place in allocation order; each place must have exactly
            // one holder, and the expected one.
            if (show_models[i].allocated == place) {
                ++holders;
                holder = i;
            }
        }
        EXPECT_EQ(holders, 1) << "place " << place;
        EXPECT_EQ(holder, expected[place]) << "place " << place;
    }
}

TEST(ModelStore, SharedTablesStartWithTheirPlaceholders) {
    const std::unique_ptr<ModelStore> store = make_model_store().store;
    ASSERT_NE(store, nullptr);
    struct Expected {
        const PointTable& table;
        Point3 placeholder;
    };
    for (const Expected& e :
         {Expected{store->rotated_points, {7, 8, 9}}, Expected{store->rotated_normals, {27, 28, 29}},
          Expected{store->projected_points, {7, 8, 9}}, Expected{store->centroids, {22, 23, 24}}}) {
        EXPECT_EQ(e.table.capacity, shared_table_entries);
        // Checks the first, the second and the last entry of each table.
        for (int k : {0, 1, shared_table_entries - 1}) {
            EXPECT_EQ(e.table[k].x, e.placeholder.x);
            EXPECT_EQ(e.table[k].y, e.placeholder.y);
            EXPECT_EQ(e.table[k].z, e.placeholder.z);
        }
    }
    // every entry is a record of its own
    store->centroids[1].x = 1.0f;
    EXPECT_EQ(store->centroids[2].x, 22.0f);
}

// The store's blocks come zeroed and are not written record by record, which holds only while a record read from
// zero bytes is the value-initialised record, member by member.
template <typename T>
T from_zero_bytes() {
    T record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    return record;
}

TEST(ModelStore, RecordsReadFromZeroBytesAreValueInitialised) {
    const Point3 point = from_zero_bytes<Point3>();
    EXPECT_EQ(point.x, Point3{}.x);
    EXPECT_EQ(point.y, Point3{}.y);
    EXPECT_EQ(point.z, Point3{}.z);

    const Face face = from_zero_bytes<Face>();
    EXPECT_EQ(face.vertex_count, Face{}.vertex_count);
    EXPECT_EQ(face.material, Face{}.material);
    EXPECT_EQ(face.kind, Face{}.kind);
    EXPECT_EQ(face.picture, Face{}.picture);
    EXPECT_EQ(face.visible, Face{}.visible);
    EXPECT_EQ(face.indices, Face{}.indices);

    const Material material = from_zero_bytes<Material>();
    EXPECT_EQ(material.number, Material{}.number);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(material.diffuse[c], Material{}.diffuse[c]);
        EXPECT_EQ(material.dissolve[c], Material{}.dissolve[c]);
    }
    // Reference tables come zeroed too, so a reference read from zero bytes must be null.
    EXPECT_EQ(from_zero_bytes<Face*>(), nullptr);
    EXPECT_EQ(from_zero_bytes<Point3*>(), nullptr);
}

// Pages of [begin, begin + bytes) that are in memory, by page.
std::vector<bool> resident_pages(const void* begin, std::size_t bytes) {
    const auto page  = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // mincore works on whole pages, so the range is widened to page bounds. With 4096-byte pages,
    // begin 0x1010 and 0x2000 bytes give 0x1000 to 0x4000, three pages.
    const auto start = reinterpret_cast<std::uintptr_t>(begin) & ~(page - 1);
    const auto end   = (reinterpret_cast<std::uintptr_t>(begin) + bytes + page - 1) & ~(page - 1);
    std::vector<unsigned char> in_memory((end - start) / page);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): mincore asks for the page-aligned address
    EXPECT_EQ(mincore(reinterpret_cast<void*>(start), end - start, in_memory.data()), 0);
    // Any nonzero byte of mincore's result counts as a page in memory.
    return std::vector<bool>(in_memory.begin(), in_memory.end());
}

// A fresh store has written only the headers of a model's record blocks: the pages of the unused entries are
// not in memory at all, while the references, which all point somewhere, are.
TEST(ModelStore, LeavesThePagesOfUnusedRecordsUntouched) {
    const std::unique_ptr<ModelStore> store = make_model_store().store;
    ASSERT_NE(store, nullptr);
    // end_object3 has 2000-entry tables, so each record block spans several pages.
    const Model& model  = store->end_object3;
    const std::size_t k = static_cast<std::size_t>(model.entries_per_table);
    struct Block {
        const char* what;
        const void* records;
        std::size_t bytes;
    };
    // entries[0] refers to the header record, taken as the start of the block.
    for (const Block& block : {Block{"vertices", model.vertices.entries[0], k * sizeof(Point3)},
                               Block{"faces", model.faces.entries[0], k * sizeof(Face)},
                               Block{"file faces", model.file_faces.entries[0], k * sizeof(Face)}}) {
        const std::vector<bool> pages = resident_pages(block.records, block.bytes);
        // At least three pages, so one lies strictly between the header's page and a last page
        // that may be shared with other data.
        ASSERT_GT(pages.size(), 2u) << block.what;
        EXPECT_TRUE(pages.front()) << block.what << ": the header is written";
        // The first and last pages are skipped, as they can be in memory for other reasons.
        for (std::size_t p = 1; p + 1 < pages.size(); ++p) {
            EXPECT_FALSE(pages[p]) << block.what << ": page " << p << " of " << pages.size();
        }
    }
    const std::vector<bool> references = resident_pages(model.faces.entries, k * sizeof(Face*));
    // The references were all written, so every page of the reference array is in memory.
    EXPECT_EQ(std::count(references.begin(), references.end(), true), static_cast<long>(references.size()));
}

// The store is taken in a fixed order, so a limit in bytes stops it at a known allocation.
struct ShortageCase {
    const char* name;
    // Bytes make_model_store may take before an allocation fails.
    std::size_t limit;
    const char* message;  // null when nothing fails
};

// Names the case in test listings instead of dumping its bytes, pointers and all.
void PrintTo(const ShortageCase& c, std::ostream* out) {
    *out << c.name << " (" << c.limit << " bytes)";
}

class Shortage : public testing::TestWithParam<ShortageCase> {};

TEST_P(Shortage, NamesTheAllocationThatFailed) {
    const ShortageCase& c = GetParam();
    const MadeStore made  = make_model_store(c.limit);
    EXPECT_STREQ(made.failure, c.message);
    // The store is null exactly when a failure message is given.
    EXPECT_EQ(made.store == nullptr, c.message != nullptr);
}

// Bytes of one shared table's reference array, which comes before its records.
const std::size_t references = shared_table_entries * sizeof(Point3*);

// The limits show that each shared table takes its references and then its records. At
// shared_table_bytes the first table fits exactly, and the second fails on its references
// ("vt_n"). Adding one reference array lets those fit, so it fails on its records ("_n").
// store_bytes() is the exact total, so one byte less fails on the last materials block.
INSTANTIATE_TEST_SUITE_P(
    ModelStore, Shortage,
    testing::Values(ShortageCase{"RotatedPointsTable", 0, "Error: out of memory."},
                    ShortageCase{"LastRotatedPoint", shared_table_bytes - 1, "Error: out of memory."},
                    ShortageCase{"RotatedNormalsTable", shared_table_bytes, "Error: out of memory vt_n."},
                    ShortageCase{"FirstRotatedNormal", shared_table_bytes + references, "Error: out of memory _n."},
                    ShortageCase{"LastRotatedNormal", 2 * shared_table_bytes - 1, "Error: out of memory _n."},
                    ShortageCase{"ProjectedPointsTable", 2 * shared_table_bytes, "Error: out of memory."},
                    ShortageCase{"Centroids", 3 * shared_table_bytes + references, "Error: out of memory."},
                    ShortageCase{"FirstModel", 4 * shared_table_bytes, "Error: out of memory."},
                    ShortageCase{"LastMaterials", store_bytes() - 1, "Error: out of memory."},
                    ShortageCase{"JustEnough", store_bytes(), nullptr}),
    [](const testing::TestParamInfo<ShortageCase>& info) { return info.param.name; });

TEST(ModelStore, OneModelFitsItsOwnSizeExactly) {
    // A byte limit of exactly one model's size fits it, and one byte less does not.
    StoreMemory memory(model_bytes(1000, 130));
    Model model;
    EXPECT_TRUE(allocate_model(model, 1000, 130, memory));
    EXPECT_EQ(model.faces.count(), 0);
    StoreMemory short_memory(model_bytes(1000, 130) - 1);
    Model another;
    EXPECT_FALSE(allocate_model(another, 1000, 130, short_memory));
}

// Runs a test in a scratch folder of its own, as the show runs in its working folder.
class InScratchFolder : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/engine3d-XXXXXX";
        // mkdtemp fills in the X's in place, so pattern then holds the folder's name.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home_ = here;
        // The show reads relative "filez/..." paths, so working in the scratch folder keeps tests
        // off the real files.
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        ASSERT_EQ(mkdir_filez(), 0);
    }
    void TearDown() override {
        // Returns to the starting folder before deleting, so later tests run where they began.
        ASSERT_EQ(chdir(home_.c_str()), 0);
        ASSERT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0);
    }
    // Creates or overwrites the file with text.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

private:
    static int mkdir_filez() { return std::system("mkdir filez"); }
    std::string dir_;
    std::string home_;
};

TEST_F(InScratchFolder, ShowModelsAreReadByTheirNamesAndABadOneIsReported) {
    write("filez/cowX.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl mat_1_line_0\nf 1 2 3\n");
    write("filez/cowX.mtl", "newmtl mat_1\nKd 1 0 0\n");
    write("filez/dancing_tree.obj", "v 0 0 0\n");  // without its ".mtl"
    write("filez/glenz.obj", "v 0 0 0\nf 1 2\n");
    write("filez/gizmo.obj", "v 0 0 0\nv 1\n");
    write("filez/end_object3.obj", "v 0 0 0\n");
    // An empty ".mtl" is accepted, unlike a missing one.
    write("filez/end_object3.mtl", "");
    const std::unique_ptr<ModelStore> store = make_model_store().store;
    ASSERT_NE(store, nullptr);
    std::ostringstream out;
    load_show_models(*store, out);
    // Only the three faulty models print, one line each, in reading order; models with no files at
    // all print nothing.
    EXPECT_EQ(out.str(),
              "filez/dancing_tree.mtl: cannot be opened\n"
              "filez/glenz.obj:2: face vertex index 2 is out of range (1 to 1)\n"
              "filez/gizmo.obj:2: \"v\" needs 3 numbers\n");
    // cowX is read in full: one face and its material 1.
    EXPECT_EQ(store->cow_x.faces.count(), 1);
    EXPECT_EQ(store->cow_x.materials.highest(), 1);
    // Each rejected model is left empty.
    EXPECT_EQ(store->dancing_tree.vertices[0].x, 0.0f);
    EXPECT_EQ(store->glenz.vertices[0].x, 0.0f);
    EXPECT_EQ(store->gizmo.vertices[0].x, 0.0f);
    // The header's x is 1 for end_object3's single vertex.
    EXPECT_EQ(store->end_object3.vertices[0].x, 1.0f);
    EXPECT_EQ(store->multi.vertices[0].x, 0.0f);  // missing: empty, without a word
}

}  // namespace
