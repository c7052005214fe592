#pragma once

#include <iosfwd>
#include <string>

#include "engine3d/records.h"

// Reads one object from base_path + ".obj" and base_path + ".mtl" into `model`, replacing what it held.
// Without the ".obj" the model has no vertices or faces, and nothing is said; the ".mtl" is still read. A model
// with a fault is rejected: one line on `out` names the file at fault, the line number when the fault is on a
// line, and the problem, and the model is left empty. Faults of the model as a whole: an ".obj" without its
// ".mtl", an ".obj" with no vertex and no face, a face whose material is beyond those of the ".mtl" (a fault
// of the ".mtl"), and a file that opens but cannot be read. Returns false when it rejected the model.
bool load_model(const std::string& base_path, Model& model, std::ostream& out);

// The same for file contents already in memory; a null text stands for a file that could not be opened.
bool read_model(const std::string& base_path, const std::string* obj_text, const std::string* mtl_text, Model& model,
                std::ostream& out);

// Leaves the model with no vertices, normals or faces and only material 0, all zero.
void clear_model(Model& model);
