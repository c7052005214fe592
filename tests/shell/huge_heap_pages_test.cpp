/*
 * Checks tunables_with_huge_heap_pages against a table of GLIBC_TUNABLES values. The hugetlb entry
 * is appended after any others, joined with a colon. An existing glibc.malloc.hugetlb entry,
 * whatever its value (even an empty one), means no restart. Only the whole name counts, so longer
 * or prefixed names stay as other tunables.
 */
#include "shell/huge_heap_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct TunablesCase {
    // This becomes the test's name through the instantiation's name generator, so each must be
    // unique and use only letters, digits and underscores.
    const char* name;
    const char* current;                // GLIBC_TUNABLES as found; null when unset
    std::optional<std::string> wanted;  // what the show restarts with; nothing when it does not restart
};

class HugeHeapPages : public testing::TestWithParam<TunablesCase> {};

TEST_P(HugeHeapPages, AddsTheTunableUnlessItIsAlreadySet) {
    // Comparing the optionals covers both outcomes: nullopt matches only nullopt, and a string
    // must match exactly.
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
