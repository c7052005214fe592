// Prints the reliability page's table of broken assets, running each case through the real show.

#include <iostream>

#include "broken_assets.h"

int main() {
    std::cout << "| case | what is done to `filez/` | line on standard output | wait | exit status |\n"
              << "|---|---|---|---|---|\n";
    for (const BrokenAsset& asset : broken_asset_cases()) {
        std::cout << broken_asset_row(asset, run_broken_asset(asset)) << std::endl;
    }
    return 0;
}
