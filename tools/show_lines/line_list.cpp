#include "line_list.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;  // keeps the keys in the order they were set

// A whole number as an integer, since the library writes a whole double with ".0"; any other figure as the
// double, which the library writes in the fewest digits that read back the same.
Json figure(double value) {
    double whole = 0;
    if (std::modf(value, &whole) == 0 && std::fabs(whole) < 1e15) {
        return static_cast<std::int64_t>(whole);
    }
    return value;
}

Json line_object(const TextCue& cue) {
    const sf::Vector2f anchor = cue_anchor(cue);
    const sf::Color c         = cue.fill_colour;
    Json line;
    line["text"]   = cue.text;
    line["from"]   = figure(cue.window.from);
    line["to"]     = figure(cue.window.to);
    line["anchor"] = {figure(anchor.x), figure(anchor.y)};
    line["size"]   = cue.character_size;
    line["colour"] = {c.r, c.g, c.b, c.a};
    return line;
}

// An object or array on one row, with a space after each colon and comma; strings and numbers as the library
// writes them, escapes included.
std::string one_row(const Json& value) {
    if (!value.is_structured()) {
        return value.dump();
    }
    std::string row   = value.is_object() ? "{" : "[";
    const char* comma = "";
    for (const auto& item : value.items()) {
        row += comma;
        if (value.is_object()) {
            row += Json(item.key()).dump() + ": ";
        }
        row += one_row(item.value());
        comma = ", ";
    }
    return row + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string line_list_json(const std::vector<TextCue>& cues) {
    std::string list  = "[\n";
    const char* comma = "";
    for (const TextCue& cue : cues) {
        list += comma;
        list += "  " + one_row(line_object(cue));
        comma = ",\n";
    }
    return list + (cues.empty() ? "]\n" : "\n]\n");
}
