// libFuzzer target for the model reader. The first byte picks the size of the model read into; the rest is
// the ".obj" text, then, after the first zero byte if there is one, the ".mtl" text. A model the reader
// accepts must keep every index inside its tables, and the whole per-frame pipeline must run over it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "engine3d/depth_order.h"
#include "engine3d/model_reader.h"
#include "engine3d/model_store.h"
#include "engine3d/projection.h"

namespace {

struct Sizes {
    int capacity;
    int material_capacity;
};

constexpr Sizes sizes[] = {{1000, 130}, {2000, 230}, {8, 4}};  // the show's two sizes and a tiny one

struct Fixture {
    std::unique_ptr<ModelStore> store;
    Model models[3];
    StoreMemory memory;

    Fixture() {
        std::ostringstream out;
        store = make_model_store(out);
        for (int i = 0; i < 3; ++i) {
            if (store == nullptr || !allocate_model(models[i], sizes[i].capacity, sizes[i].material_capacity, memory)) {
                std::abort();
            }
        }
    }
};

void require(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

void check_faces(const Model& model, const FaceTable& faces) {
    const int vertices = static_cast<int>(model.vertices[0].x);
    require(faces.count() >= 0 && faces.count() < model.capacity);
    for (int i = 1; i <= faces.count(); ++i) {
        const Face& face = faces[i];
        require(face.vertex_count >= 1);
        require(face.material >= 0 && face.material <= model.materials.highest());
        for (int j = 0; j < face.vertex_count; ++j) {
            require(face.indices[j] >= 1 && face.indices[j] <= vertices);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    if (size == 0) {
        return 0;
    }
    Model& model = fixture.models[data[0] % 3];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    const void* zero = std::memchr(text, 0, length);
    const std::size_t obj_length = zero == nullptr ? length : static_cast<const char*>(zero) - text;
    const std::string obj(text, obj_length);
    const std::string mtl = zero == nullptr ? std::string() : std::string(text + obj_length + 1, length - obj_length - 1);

    std::ostringstream out;
    const bool accepted = read_model("fuzz", &obj, zero == nullptr ? nullptr : &mtl, model, out);
    const std::string message = out.str();
    if (accepted) {
        require(message.empty());
    } else {
        // one line, and an empty model
        require(!message.empty() && message.find('\n') == message.size() - 1);
        require(model.vertices[0].x == 0.0f && model.faces.count() == 0 && model.materials.highest() == 0);
    }

    const int vertices = static_cast<int>(model.vertices[0].x);
    require(vertices >= 0 && vertices < model.capacity && vertices < shared_table_entries);
    require(model.materials.highest() >= 0 && model.materials.highest() < model.material_capacity);
    require(model.file_faces.count() == model.face_count);
    require(model.normal_faces.count() == model.faces.count());
    check_faces(model, model.file_faces);
    check_faces(model, model.faces);

    ModelStore& store = *fixture.store;
    const Rotation rotation = prepare_rotation(44.0f, 63.0f, 46.0f);
    for (int frame = 0; frame < 2; ++frame) {
        transform_vertices(rotation, model.vertices, store.rotated_points, store.projected_points);
        face_centroids(model.faces, store.rotated_points, store.centroids);
        sort_faces(model.faces, model.normal_faces, store.centroids);
        mark_visible_faces(model.faces, model.normal_faces, store.projected_points);
    }
    return 0;
}
