#include "show/huge_heap_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool glibc_heap = false;  // the sanitizer's own allocator takes the place of the C library's heap
#else
constexpr bool glibc_heap = true;
#endif

// Whether `block` lies in the main heap, the one the program break grows ("[heap]" in the process's map).
bool in_main_heap(const void* block) {
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    for (std::string line; std::getline(maps, line);) {
        unsigned long from = 0;
        unsigned long to   = 0;
        if (line.find("[heap]") != std::string::npos && std::sscanf(line.c_str(), "%lx-%lx", &from, &to) == 2 &&
            at >= from && at < to) {
            return true;
        }
    }
    return false;
}

// A picture's decoding buffer, taken on another thread, comes from the main heap, which the huge-page tunable gives
// 2 MB pages and malloc_trim hands back, and not from a heap of that thread's own.
TEST(HeapSetUp, AnotherThreadsBlocksComeFromTheMainHeap) {
    if (!glibc_heap) {
        GTEST_SKIP() << "the sanitizer's allocator stands in for the C library's heap";
    }
    // In a process of its own, where no other thread has been given a heap yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            set_up_heap();
            bool in_heap = false;
            std::thread([&] {
                void* const block = std::malloc(8 << 20);
                in_heap           = in_main_heap(block);
                std::free(block);
            }).join();
            std::exit(in_heap ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

struct TunablesCase {
    const char* name;
    const char* current;                // GLIBC_TUNABLES as found; null when unset
    std::optional<std::string> wanted;  // what the show restarts with; nothing when it does not restart
};

class HugeHeapPages : public testing::TestWithParam<TunablesCase> {};

TEST_P(HugeHeapPages, AddsTheTunableUnlessItIsAlreadySet) {
    EXPECT_EQ(tunables_with_huge_heap_pages(GetParam().current), GetParam().wanted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tunables, HugeHeapPages, testing::Values(
    TunablesCase{"Unset",             nullptr,                                     "glibc.malloc.hugetlb=1"},
    TunablesCase{"Empty",             "",                                          "glibc.malloc.hugetlb=1"},
    TunablesCase{"OthersKept",        "glibc.malloc.check=3",                      "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
    TunablesCase{"UserTurnedItOff",   "glibc.malloc.hugetlb=0",                    std::nullopt},
    TunablesCase{"UserSetItLast",     "glibc.malloc.check=3:glibc.malloc.hugetlb=2", std::nullopt},
    TunablesCase{"UserSetItEmpty",    "glibc.malloc.hugetlb=",                     std::nullopt},
    TunablesCase{"LongerNameIsOther", "glibc.malloc.hugetlbx=1",                   "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"},
    TunablesCase{"PrefixedIsOther",   "x.glibc.malloc.hugetlb=1",                  "x.glibc.malloc.hugetlb=1:glibc.malloc.hugetlb=1"}),
    [](const testing::TestParamInfo<TunablesCase>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
