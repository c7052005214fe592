#pragma once

#include <string>
#include <vector>

// One way of breaking the show's assets, and what the show does about it: the cases of the reliability page.
struct BrokenAsset {
    std::string name;    // "font missing"
    std::string change;  // what is done to filez/: "remove F", "empty F", "random F", "folder F", "half F"
};

// What the real show did with one broken asset, run in a scratch folder on the current display.
struct BrokenAssetRun {
    std::string line;  // what it wrote to standard output, without the newline; "" for nothing
    int status  = -1;  // its exit status; 0 when it played on and was closed
    double wait = 0;   // seconds from its line to its exit
    bool played = false;
};

// Every case the reliability page lists, in its order.
const std::vector<BrokenAsset>& broken_asset_cases();

// Breaks a scratch copy of filez/ as `asset.change` says and runs the show on it. A show that plays on is
// asked to close after its first frame.
BrokenAssetRun run_broken_asset(const BrokenAsset& asset);

// The markdown row of the reliability page for one case and its run.
std::string broken_asset_row(const BrokenAsset& asset, const BrokenAssetRun& run);

// The wait the page states for one measured: the show's own pause it must have been ("none", "3 s" or
// "13.2 s"), so that the row does not change with the machine's speed.
std::string stated_wait(double seconds);
