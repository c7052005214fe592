/*
 * Appends a timed line per start-up step to the file named by IGNITE_STARTUP_TRACE, keeping one
 * stream open in a function-local static until "first_frame", and reopening the file once more for
 * the shutdown mark.
 */
#include "show/startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Opened at the first mark when the variable is set; closed by the first frame's mark.
std::FILE* open_trace() {
    const char* path = std::getenv("IGNITE_STARTUP_TRACE");
    return path == nullptr ? nullptr : std::fopen(path, "a");
}

void write_mark(std::FILE* trace, const char* step) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(trace, "%s %lld.%09ld\n", step, static_cast<long long>(now.tv_sec), now.tv_nsec);
}

}  // namespace

void mark_startup_step(const char* step) {
    // Initialised on the first call only, so the variable is read once; once "first_frame" sets it
    // to null, every later mark returns at once.
    static std::FILE* trace = open_trace();
    if (trace == nullptr) {
        return;
    }
    write_mark(trace, step);
    if (std::strcmp(step, "first_frame") == 0) {
        std::fclose(trace);
        trace = nullptr;
    } else {
        std::fflush(trace);
    }
}

void mark_released() {
    if (std::FILE* trace = open_trace()) {
        write_mark(trace, "released");
        std::fclose(trace);
    }
}
