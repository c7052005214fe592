/*
 * Writes small models straight into a Model's tables and makes an empty store for tests. Each
 * table keeps its count in slot 0: the vertex count in all three coordinates of vertex 0, the face
 * count in face 0, and the highest material index in material 0's number. Vertices and faces are
 * filled from slot 1 on. Both face tables get identical records, and each record points into the
 * one shared index store.
 */
#include "scene_fixture.h"

#include <sstream>
#include <stdexcept>

#include "engine3d/model_reader.h"
#include "engine3d/model_store.h"

void set_fixture_model(Model& model, const std::vector<Point3>& vertices, const std::vector<FixtureFace>& faces,
                       const std::vector<FixtureMaterial>& materials) {
    clear_model(model);
    const int vertex_count = static_cast<int>(vertices.size());
    // For example, three vertices give vertices[0] = (3, 3, 3), with the points themselves in
    // slots 1 to 3.
    model.vertices[0] =
        Point3{static_cast<float>(vertex_count), static_cast<float>(vertex_count), static_cast<float>(vertex_count)};
    for (int k = 1; k <= vertex_count; ++k) {
        model.vertices[k] = vertices[k - 1];
    }
    // The indices are totalled first so that one reserve covers every face.
    std::size_t index_total = 0;
    for (const FixtureFace& face : faces) {
        index_total += face.indices.size();
    }
    model.index_store.reserve(index_total);  // the records point into it, so it must not move
    const int face_count = static_cast<int>(faces.size());
    for (FaceTable* table : {&model.faces, &model.normal_faces}) {
        (*table)[0].vertex_count = face_count;
    }
    for (int i = 1; i <= face_count; ++i) {
        const FixtureFace& source = faces[i - 1];
        // The pointer is taken at the store's current end before inserting, so it marks this
        // face's first index. Faces of 3 and 4 indices start at offsets 0 and 3.
        const int* indices        = model.index_store.data() + model.index_store.size();
        model.index_store.insert(model.index_store.end(), source.indices.begin(), source.indices.end());
        for (FaceTable* table : {&model.faces, &model.normal_faces}) {
            (*table)[i] =
                Face{static_cast<int>(source.indices.size()), source.material, source.kind, source.picture, 0, indices};
        }
    }
    model.face_count = model.normal_face_count = face_count;
    for (std::size_t m = 0; m < materials.size(); ++m) {
        // Materials go in slots from 0, unlike vertices and faces, so material 0 holds both a
        // colour and the count.
        Material& material   = model.materials[static_cast<int>(m)];
        material.diffuse[0]  = materials[m].red;
        material.diffuse[1]  = materials[m].green;
        material.diffuse[2]  = materials[m].blue;
        material.dissolve[0] = materials[m].opacity;
    }
    // This stores the highest index, not the count: three materials give 2, and none gives 0.
    model.materials[0].number = static_cast<float>(materials.empty() ? 0 : materials.size() - 1);
}

std::unique_ptr<ModelStore> fixture_store() {
    MadeStore made = make_model_store();
    if (!made.store) {
        throw std::runtime_error(std::string("cannot allocate the model store: ") + made.failure);
    }
    return std::move(made.store);
}
