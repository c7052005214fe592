// show-lines: prints every line the show draws, in draw order, as a JSON array on the standard output:
//
//   [{"text": "...", "from": S, "to": S, "anchor": [X, Y], "size": PX, "colour": [R, G, B, A]}, ...]
//
// "from" and "to" bound the line's window in show seconds, "anchor" is the top-left of its line box on the
// 1920 x 1080 screen. A line shown several times is listed once per cue. The build writes this list for the
// tools and tests that need the show's words, so those never keep copies of their own.

#include <array>
#include <charconv>
#include <cstdio>
#include <string>

#include "command_line.h"
#include "text/show_script.h"

namespace {

// The shortest figures that read back as the same double, so "25.29" stays "25.29".
std::string number(double value) {
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

// A JSON string: quotes and backslashes escaped, control characters as \u00XX.
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (static_cast<unsigned char>(*c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(*c));
            out += escape;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

std::string line_object(const TextCue& cue) {
    const sf::Vector2f anchor = cue_anchor(cue);
    const sf::Color c         = cue.fill_colour;
    return "{\"text\": " + quoted(cue.text) + ", \"from\": " + number(cue.window.from) +
           ", \"to\": " + number(cue.window.to) + ", \"anchor\": [" + number(anchor.x) + ", " + number(anchor.y) +
           "], \"size\": " + std::to_string(cue.character_size) + ", \"colour\": [" + std::to_string(c.r) + ", " +
           std::to_string(c.g) + ", " + std::to_string(c.b) + ", " + std::to_string(c.a) + "]}";
}

// Prints each cue of a table as one element of the array; `separator` opens the array or follows the last one.
template <std::size_t N>
void print_cues(const std::array<TextCue, N>& cues, const char*& separator) {
    for (const TextCue& cue : cues) {
        std::printf("%s  %s", separator, line_object(cue).c_str());
        separator = ",\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prints every line the show draws, in draw order, as a JSON array.", "show-lines"};
    set_up_command_line(app);
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }
    const char* separator = "[\n";
    print_cues(title_and_beat_cues, separator);
    print_cues(end_credit_cues, separator);
    std::printf("\n]\n");
    return 0;
}
