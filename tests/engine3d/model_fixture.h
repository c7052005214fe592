#pragma once

#include <memory>
#include <string>

#include "engine3d/records.h"

// A model of its own, with tables of the given capacities, for reading fixtures into.
class OwnModel {
public:
    explicit OwnModel(int capacity = 1000, int material_capacity = 130);
    Model& operator*() { return model_; }
    Model* operator->() { return &model_; }

private:
    StoreMemory memory_;
    Model model_;
};

// Reads an in-memory model (a null text is a missing file) and returns what the reader wrote; the base
// path in messages is "m".
std::string read_text(Model& model, const std::string* obj, const std::string* mtl);
std::string read_text(Model& model, const std::string& obj, const std::string& mtl);
