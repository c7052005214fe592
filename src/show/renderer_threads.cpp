/*
 * Sets LP_NUM_THREADS, only when it is unset, to twice the core count, kept between 2 and 16.
 */
#include "show/renderer_threads.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

constexpr unsigned threads_per_core = 2;
constexpr unsigned most_threads     = 16;  // llvmpipe's own limit is higher; more would only add switching

}  // namespace

std::optional<std::string> renderer_threads_for(const char* current, unsigned cores) {
    if (current != nullptr) {
        return std::nullopt;
    }
    // An unknown count of 0 counts as one core, so 0 gives 2, 4 cores give 8, and 12 cores are
    // capped at 16.
    return std::to_string(std::clamp(std::max(cores, 1u) * threads_per_core, threads_per_core, most_threads));
}

void ask_for_renderer_threads() {
    if (const auto threads = renderer_threads_for(std::getenv("LP_NUM_THREADS"), std::thread::hardware_concurrency())) {
        // Overwrite flag 0 leaves in place any value that appeared after the check.
        setenv("LP_NUM_THREADS", threads->c_str(), 0);
    }
}
