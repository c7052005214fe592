// show-lines: prints every line the show draws, in draw order, as a JSON array on the standard output (the
// layout is in line_list.h). A line shown several times is listed once per cue. The build writes this list for
// the tools and tests that need the show's words, so those never keep copies of their own.

#include <cstdio>
#include <vector>

#include "command_line/command_line.h"
#include "line_list.h"
#include "text/show_script.h"

int main(int argc, char** argv) {
    CLI::App app{"Prints every line the show draws, in draw order, as a JSON array.", "show-lines"};
    set_up_command_line(app);
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }
    std::vector<TextCue> cues(title_and_beat_cues.begin(), title_and_beat_cues.end());
    cues.insert(cues.end(), end_credit_cues.begin(), end_credit_cues.end());
    std::fputs(line_list_json(cues).c_str(), stdout);
    return 0;
}
