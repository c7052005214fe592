#pragma once

// Small models written straight into a store's tables, for tests of face drawing and the object scenes.

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine3d/records.h"

struct FixtureFace {
    FaceKind kind;
    int material;
    std::vector<int> indices;  // 1-based vertex indices
    int picture = 0;
};

// One colour of a material: diffuse red, green, blue and the opacity.
struct FixtureMaterial {
    float red;
    float green;
    float blue;
    float opacity;
};

// Replaces what `model` holds with these vertices, faces (in drawing order, none visible yet) and materials
// 0, 1, 2, ...
void set_fixture_model(Model& model, const std::vector<Point3>& vertices, const std::vector<FixtureFace>& faces,
                       const std::vector<FixtureMaterial>& materials);

// A store with every table allocated and every model empty.
std::unique_ptr<ModelStore> fixture_store();
