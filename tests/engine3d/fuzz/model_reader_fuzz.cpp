// libFuzzer target for the model reader. One input holds both files of a model:
//
//   byte 0              the size of the model read into (its value modulo 3); with bit 7 set, the ".obj" is
//                       missing and what would be its text is dropped
//   then                the ".obj" text, up to the first marker line "#mtl" (`mtl_marker`)
//   after the marker    the ".mtl" text; without a marker the ".mtl" is missing
//
// so the ".mtl" reader and the links between the two files are fuzzed along with the ".obj" reader. A model
// the reader accepts must keep every index inside its tables, and the whole per-frame pipeline must run over it;
// a rejected one must be empty, with one line that names the file at fault and, when it names a line, a line
// that file has.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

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
        store = make_model_store().store;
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

constexpr std::string_view mtl_marker = "\n#mtl\n";

long line_count(std::string_view text) {
    long lines = 0;
    for (std::size_t start = 0; start < text.size(); ++lines) {
        const std::size_t end = text.find('\n', start);
        start                 = end == std::string_view::npos ? text.size() : end + 1;
    }
    return lines;
}

// A line number at `at` in the message, which must be a line of `text`.
void require_line_of(const std::string& message, std::size_t at, const std::string* text) {
    require(text != nullptr);
    const long line = std::strtol(message.c_str() + at, nullptr, 10);
    require(line >= 1 && line <= line_count(*text));
}

// The message starts with the file at fault, then ":" and a line of that file, or ": " for the whole file; a
// material the ".mtl" lacks names the line of the ".obj" that uses it.
void check_message(const std::string& message, const std::string* obj, const std::string* mtl) {
    require(!message.empty() && message.find('\n') == message.size() - 1);
    // Looked for only in that message, as a bad token quoted in another may hold the same words.
    const std::string lacking = "fuzz.mtl: material ";
    const std::string used_at = ", used at fuzz.obj:";
    const std::size_t used    = message.find(used_at);
    if (message.compare(0, lacking.size(), lacking) == 0 && used != std::string::npos) {
        require_line_of(message, used + used_at.size(), obj);
    }
    for (const auto& [name, text] : {std::pair{std::string_view("fuzz.obj:"), obj}, {"fuzz.mtl:", mtl}}) {
        if (message.compare(0, name.size(), name) != 0) {
            continue;
        }
        if (message[name.size()] != ' ') {
            require_line_of(message, name.size(), text);
        }
        return;  // a fault of the whole file may name a missing one
    }
    require(false);
}

void check_faces(const Model& model, const FaceTable& faces) {
    const int vertices = static_cast<int>(model.vertices[0].x);
    require(faces.count() >= 0 && faces.count() < model.entries_per_table);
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
    Model& model       = fixture.models[data[0] % 3];
    const bool has_obj = (data[0] & 0x80) == 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t marker = text.find(mtl_marker);
    const std::string obj(text.substr(0, marker));
    const std::string mtl(marker == std::string_view::npos ? std::string_view()
                                                           : text.substr(marker + mtl_marker.size()));
    const std::string* obj_file = has_obj ? &obj : nullptr;
    const std::string* mtl_file = marker == std::string_view::npos ? nullptr : &mtl;

    std::ostringstream out;
    const bool accepted       = read_model("fuzz", obj_file, mtl_file, model, out);
    const std::string message = out.str();
    if (accepted) {
        require(message.empty());
        require(obj_file == nullptr || mtl_file != nullptr);  // an ".obj" without its ".mtl" is never taken
    } else {
        check_message(message, obj_file, mtl_file);
        require(model.vertices[0].x == 0.0f && model.faces.count() == 0 && model.materials.highest() == 0);
    }

    const int vertices = static_cast<int>(model.vertices[0].x);
    require(vertices >= 0 && vertices < model.entries_per_table && vertices < shared_table_entries);
    require(model.materials.highest() >= 0 && model.materials.highest() < model.material_capacity);
    require(model.file_faces.count() == model.face_count);
    require(model.normal_faces.count() == model.faces.count());
    check_faces(model, model.file_faces);
    check_faces(model, model.faces);

    ModelStore& store       = *fixture.store;
    const Rotation rotation = prepare_rotation(44.0f, 63.0f, 46.0f);
    for (int frame = 0; frame < 2; ++frame) {
        transform_vertices(rotation, model.vertices, store.rotated_points, store.projected_points);
        face_centroids(model.faces, store.rotated_points, store.centroids);
        sort_faces(model.faces, model.normal_faces, store.centroids);
        mark_visible_faces(model.faces, model.normal_faces, store.projected_points);
    }
    return 0;
}
