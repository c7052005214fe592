#include "show/huge_heap_pages.h"

#include <malloc.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace {

constexpr int largest_heap_block = 32 << 20;  // bytes; blocks up to this size come from the heap (the most allowed)
constexpr int heap_kept_free     = 64 << 20;  // bytes of freed heap kept for reuse before any is given back

constexpr std::string_view huge_pages_tunable = "glibc.malloc.hugetlb";

}  // namespace

void set_up_heap() {
    mallopt(M_MMAP_THRESHOLD, largest_heap_block);
    mallopt(M_TRIM_THRESHOLD, heap_kept_free);
    mallopt(M_ARENA_MAX, 1);
}

std::optional<std::string> tunables_with_huge_heap_pages(const char* current) {
    const std::string_view tunables = current == nullptr ? std::string_view() : std::string_view(current);
    // name=value entries, separated by colons
    std::size_t start = 0;
    while (start < tunables.size()) {
        std::size_t end = tunables.find(':', start);
        if (end == std::string_view::npos) {
            end = tunables.size();
        }
        const std::string_view entry = tunables.substr(start, end - start);
        if (entry.substr(0, entry.find('=')) == huge_pages_tunable) {
            return std::nullopt;
        }
        start = end + 1;
    }
    std::string value(tunables);
    if (!value.empty()) {
        value += ':';
    }
    value += huge_pages_tunable;
    value += "=1";
    return value;
}

void restart_with_huge_heap_pages(char** argv) {
    const char* const current               = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> wanted = tunables_with_huge_heap_pages(current);
    if (!wanted || getauxval(AT_SECURE) != 0) {
        return;
    }
    const std::optional<std::string> before = current == nullptr ? std::nullopt : std::optional<std::string>(current);
    if (setenv("GLIBC_TUNABLES", wanted->c_str(), 1) != 0) {
        return;
    }
    // By the name it was started by, which the kernel gives the process again as its own (ps and pkill go by
    // that), or failing that by the kernel's link to it. The auxiliary vector holds the name's address as a number.
    const auto* const started_as =
        reinterpret_cast<const char*>(getauxval(AT_EXECFN));  // NOLINT(performance-no-int-to-ptr)
    if (started_as != nullptr) {
        execv(started_as, argv);
    }
    execv("/proc/self/exe", argv);
    if (before) {
        setenv("GLIBC_TUNABLES", before->c_str(), 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
}
