/*
 * Gives the model store's byte limit: unlimited, except that a test build takes a decimal override
 * from the environment.
 */
#include "shell/store_memory_limit.h"

#include <cstdlib>

#include "engine3d/records.h"

std::size_t store_memory_limit() {
#ifdef IGNITE_TEST_HOOKS
    if (const char* bytes = std::getenv("IGNITE_STORE_MEMORY_LIMIT")) {
        return static_cast<std::size_t>(std::strtoull(bytes, nullptr, 10));
    }
#endif
    return StoreMemory::unlimited;
}
