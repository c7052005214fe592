#pragma once

#include <cstddef>

// The bytes the model store may take. The show sets no limit; a build with its tests reads one from the
// environment variable IGNITE_STORE_MEMORY_LIMIT, so that a test can run the real program out of store memory.
std::size_t store_memory_limit();
