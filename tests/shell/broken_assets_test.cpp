// The reliability page's table of broken assets tells the truth: a representative few of its rows, run again
// through the real show, come out the same.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "broken_assets.h"
#include "scratch_show.h"

namespace {

// The page's row for the case `name`, or "" when it has none.
std::string page_row(const std::string& name) {
    std::ifstream page(std::string(IGNITE_SOURCE_DIR) + "/docs/reliability.md");
    std::string line;
    while (std::getline(page, line)) {
        if (line.rfind("| " + name + " |", 0) == 0) {
            return line;
        }
    }
    return "";
}

TEST(BrokenAssets, TheReliabilityPageSaysWhatTheShowDoes) {
    // One of each outcome: silent end, a wait, no wait, and a show that plays on after its line.
    for (const char* name : {"radio call missing", "font missing", "music random bytes", "model .mtl random bytes"}) {
        SCOPED_TRACE(name);
        const BrokenAsset* asset = nullptr;
        for (const BrokenAsset& known : broken_asset_cases()) {
            asset = known.name == name ? &known : asset;
        }
        ASSERT_NE(asset, nullptr);
        const std::string stated = page_row(name);
        ASSERT_NE(stated, "") << "docs/reliability.md has no row for it";
        EXPECT_EQ(broken_asset_row(*asset, run_broken_asset(*asset)), stated);
    }
}

TEST(BrokenAssets, StatedWaitsAreTheShowsOwnPauses) {
    const struct {
        double seconds;
        std::string stated;
    } cases[] = {{0.0, "none"}, {0.8, "none"}, {3.0, "3 s"}, {4.1, "3 s"}, {13.24, "13.2 s"}, {15.0, "13.2 s"}};
    for (const auto& c : cases) {
        EXPECT_EQ(stated_wait(c.seconds), c.stated) << c.seconds;
    }
}

}  // namespace
