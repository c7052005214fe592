#pragma once

// What a loader that stopped start-up leaves the entry routine to do: write the loader's line, when it has one,
// then wait. The loaders themselves write nothing and wait for nothing.
struct LoadFailure {
    const char* line = nullptr;  // the line naming what did not load; null when nothing is said
    int pause_ms     = 0;        // milliseconds to wait after it
};
