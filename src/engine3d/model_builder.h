#pragma once

// The second half of reading a model: what the reader took from a model's files, checked, turned into the model's
// record tables.

#include <cstddef>
#include <vector>

#include "engine3d/records.h"

constexpr int material_row_capacity = 130;  // material numbers 0 to 129

// One "f" line as read, before the model's records are built.
struct ReadFace {
    long line;
    int material;
    FaceKind kind;
    int picture;
    std::size_t first_vertex;  // in ReadModel::vertex_indices
    int vertex_count;
    std::size_t first_normal;  // in ReadModel::normal_indices
    int normal_count;
};

// Everything the reader keeps of one model's files.
struct ReadModel {
    std::vector<Point3> vertices;
    std::vector<Point3> normals;
    std::vector<ReadFace> faces;  // in file order
    std::vector<int> vertex_indices;
    std::vector<int> normal_indices;
    std::vector<Material> material_rows = std::vector<Material>(material_row_capacity);  // by material number
    int highest_material                = 0;
};

// Fills the model's tables, and its index store, from what was read of it. The reader has checked it first: every
// index and material number is within the model's tables, and the faces fit them once bob faces are split.
void build_model(const ReadModel& read, Model& model);
