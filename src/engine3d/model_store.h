#pragma once

#include <iosfwd>

// The fixed-capacity tables of the ten models and the shared per-frame tables.
struct ModelStore {};

// Allocates the store in its fixed order. On a failed allocation it writes the allocation's message line
// to `out` and returns null; the caller ends the process at once.
ModelStore* allocate_model_store(std::ostream& out);

// Reads the ten show models into the store, in their reading order.
void load_show_models(ModelStore& store);
