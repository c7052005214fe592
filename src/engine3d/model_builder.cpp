#include "engine3d/model_builder.h"

namespace {

// The header record of a face table, counting `count` faces.
Face face_header(int count) {
    return Face{count, 0, FaceKind::none, 0, 0, nullptr};
}

// Entry 0 holds the number of points in x, y and z; the points follow from entry 1.
void set_points(PointTable& table, const std::vector<Point3>& list) {
    const float count = static_cast<float>(list.size());
    table[0]          = Point3{count, count, count};
    for (std::size_t k = 0; k < list.size(); ++k) {
        table[static_cast<int>(k) + 1] = list[k];
    }
}

// Each face keeps its vertex indices and then its normal indices, the latter padded with zeros to the vertex count
// so that a split bob face has a normal index for every vertex, as the zeroed rows gave. Returns where each face's
// indices start in the store; the store is sized up front, so the records can point into it.
std::vector<std::size_t> store_indices(const ReadModel& read, std::vector<int>& store) {
    store.clear();
    store.reserve(read.vertex_indices.size() * 2);
    std::vector<std::size_t> starts;
    starts.reserve(read.faces.size());
    for (const ReadFace& face : read.faces) {
        starts.push_back(store.size());
        store.insert(store.end(), read.vertex_indices.begin() + static_cast<std::ptrdiff_t>(face.first_vertex),
                     read.vertex_indices.begin() + static_cast<std::ptrdiff_t>(face.first_vertex + face.vertex_count));
        store.insert(store.end(), read.normal_indices.begin() + static_cast<std::ptrdiff_t>(face.first_normal),
                     read.normal_indices.begin() + static_cast<std::ptrdiff_t>(face.first_normal + face.normal_count));
        store.insert(store.end(), static_cast<std::size_t>(face.vertex_count - face.normal_count), 0);
    }
    return starts;
}

// A face's record with its vertex indices and the one with its normal indices.
struct FaceRecords {
    Face face;
    Face normal_face;
};

// The records of a face as the file has it. A face without normal indices leaves its normal record's fields at zero.
FaceRecords file_records(const ReadFace& face, const int* vertices) {
    const int* normals     = vertices + face.vertex_count;
    const bool has_normals = face.normal_count > 0;
    return FaceRecords{Face{face.vertex_count, face.material, face.kind, face.picture, 0, vertices},
                       Face{face.normal_count, has_normals ? face.material : 0,
                            has_normals ? face.kind : FaceKind::none, has_normals ? face.picture : 0, 0, normals}};
}

// Appends a file face to the drawing tables after record `records`: a bob face as one record per vertex, any other
// face as it is. Returns the number of records then.
int add_drawn_records(const FaceRecords& file, int records, Model& model) {
    const Face& face        = file.face;
    const Face& normal_face = file.normal_face;
    if (face.kind != FaceKind::bob) {
        ++records;
        model.faces[records]        = face;
        model.normal_faces[records] = normal_face;
        return records;
    }
    for (int j = 0; j < face.vertex_count; ++j) {
        ++records;
        model.faces[records] = Face{1, face.material, face.kind, face.picture, 0, face.indices + j};
        model.normal_faces[records] =
            Face{1, normal_face.material, normal_face.kind, normal_face.picture, 0, normal_face.indices + j};
    }
    return records;
}

void build_faces(const ReadModel& read, const std::vector<std::size_t>& starts, Model& model) {
    const int n                = static_cast<int>(read.faces.size());
    model.face_count           = n;
    model.normal_face_count    = n;
    model.file_faces[0]        = face_header(n);
    model.file_normal_faces[0] = face_header(n);
    int records                = 0;
    for (int r = 1; r <= n; ++r) {
        const FaceRecords file     = file_records(read.faces[r - 1], model.index_store.data() + starts[r - 1]);
        model.file_faces[r]        = file.face;
        model.file_normal_faces[r] = file.normal_face;
        records                    = add_drawn_records(file, records, model);
    }
    model.faces[0]        = face_header(records);
    model.normal_faces[0] = face_header(records);
}

// Entry 0 is material 0 with the highest material number in place of its own.
void build_materials(const ReadModel& read, Model& model) {
    Material header    = read.material_rows[0];
    header.number      = static_cast<float>(read.highest_material);
    model.materials[0] = header;
    for (int m = 1; m <= read.highest_material; ++m) {
        model.materials[m] = read.material_rows[m];
    }
}

}  // namespace

void build_model(const ReadModel& read, Model& model) {
    set_points(model.vertices, read.vertices);
    set_points(model.normals, read.normals);
    const std::vector<std::size_t> starts = store_indices(read, model.index_store);
    build_faces(read, starts, model);
    build_materials(read, model);
}
