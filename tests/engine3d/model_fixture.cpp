/*
 * Gives each test a model with its own store memory, and reads in-memory text into it. What comes
 * back is exactly what the reader printed, which a test compares with the expected message or with
 * an empty string.
 */
#include "model_fixture.h"

#include <sstream>
#include <stdexcept>

#include "engine3d/model_reader.h"
#include "engine3d/model_store.h"

OwnModel::OwnModel(int capacity, int material_capacity) {
    // A model the memory cannot hold makes the constructor throw, so a test never runs on a
    // half-allocated model.
    if (!allocate_model(model_, capacity, material_capacity, memory_)) {
        throw std::runtime_error("could not allocate a test model");
    }
}

std::string read_text(Model& model, const std::string* obj, const std::string* mtl) {
    std::ostringstream out;
    // The reader's result is dropped; callers see acceptance only as an empty string.
    read_model("m", obj, mtl, model, out);
    return out.str();
}

std::string read_text(Model& model, const std::string& obj, const std::string& mtl) {
    return read_text(model, &obj, &mtl);
}
