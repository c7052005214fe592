// The flash check over the stretch of the show that flashes past the thresholds of WCAG 2.3.1 (some 43 to 51 s by
// the stricter counts), with a second of margin either side and more: with --reduce-flashing no second of 40-56 s is
// over, with fields a third and a sixth of the screen's side and two flashes a second allowed instead of three;
// without it, the check finds the balls at 49-51 s as it always has. Each span renders every frame: slow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_show.h"

namespace {

TEST(FlashSafety, FewerFlashesKeepEverySecondOf40To56UnderTheStricterThresholds) {
    ScratchShow show;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string last_line;
    } cases[] = {
        {{"--from", "40", "--to", "56", "--threshold", "2", "--reduce-flashing"},
         0,
         "over the threshold (more than 2 general or red flashes in a second): none\n"},
        {{"--from", "40", "--to", "56", "--threshold", "2", "--field-scale", "0.5", "--reduce-flashing"},
         0,
         "over the threshold (more than 2 general or red flashes in a second): none\n"},
        {{"--from", "48.5", "--to", "51.5"},
         1,
         "over the threshold (more than 3 general or red flashes in a second): 49-51 s\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{IGNITE_CAPTURE_BINARY, "flashes"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string named;
        for (const std::string& arg : c.args) {
            named += " " + arg;
        }
        SCOPED_TRACE(named);
        const ProgramResult result = run_program(argv, show.dir(), 600);
        EXPECT_EQ(result.exit_status, c.status) << result.err;
        ASSERT_GE(result.out.size(), c.last_line.size());
        EXPECT_EQ(result.out.substr(result.out.size() - c.last_line.size()), c.last_line) << result.out;
    }
}

}  // namespace
