#include "show/renderer_threads.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererThreads, AsksForTwiceTheCoresUnlessTheUserSaidHowMany) {
    const struct {
        const char* current;  // LP_NUM_THREADS as found; null when unset
        unsigned cores;       // 0: the machine does not say
        std::optional<std::string> asked;
    } cases[] = {
        {nullptr, 2, "4"},      {nullptr, 1, "2"},     {nullptr, 0, "2"},
        {nullptr, 6, "12"},     {nullptr, 8, "16"},    {nullptr, 64, "16"},  // no more than the renderer can use well
        {"1", 2, std::nullopt}, {"", 2, std::nullopt}, {"32", 2, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(renderer_threads_for(c.current, c.cores), c.asked)
            << (c.current != nullptr ? c.current : "unset") << ", " << c.cores << " cores";
    }
}

}  // namespace
