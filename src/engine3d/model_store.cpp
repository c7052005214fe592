#include "engine3d/model_store.h"

ModelStore* allocate_model_store(std::ostream& /*out*/) {
    static ModelStore store;  // lives until the process ends
    return &store;
}

void load_show_models(ModelStore& /*store*/) {}
