#include "engine3d/model_reader.h"

bool load_model(const std::string& /*base_path*/, Model& model, std::ostream& /*out*/) {
    clear_model(model);
    return true;
}

bool read_model(const std::string& /*base_path*/, const std::string* /*obj_text*/, const std::string* /*mtl_text*/,
                Model& model, std::ostream& /*out*/) {
    clear_model(model);
    return true;
}

void clear_model(Model& model) {
    model.vertices[0] = Point3{};
    model.normals[0]  = Point3{};
    for (FaceTable* table : {&model.faces, &model.normal_faces, &model.file_faces, &model.file_normal_faces}) {
        (*table)[0] = Face{};
    }
    model.materials[0] = Material{};
    model.face_count        = 0;
    model.normal_face_count = 0;
    model.index_store.clear();
}
