#pragma once

#include <iosfwd>
#include <string>

#include "engine3d/records.h"

// Reads one object from base_path + ".obj" and base_path + ".mtl" into `model`, replacing what it held.
// A file that cannot be opened is skipped: without the ".obj" the model has no vertices or faces, without
// the ".mtl" it has only material 0, all zero. A malformed file is rejected: one line on `out` names the file,
// the line number and the problem, and the model is left empty. Returns false when it rejected the model.
bool load_model(const std::string& base_path, Model& model, std::ostream& out);

// The same for file contents already in memory; a null text stands for a file that could not be opened.
bool read_model(const std::string& base_path, const std::string* obj_text, const std::string* mtl_text,
                Model& model, std::ostream& out);

// Leaves the model with no vertices, normals or faces and only material 0, all zero.
void clear_model(Model& model);
