/*
 * Turns text cues into a JSON array with one object per row, each giving the text, its time
 * window, an anchor, a size and a colour. The anchor is the screen centre (960, 540) less the
 * cue's origin. The text is escaped as JSON strings require, and each figure is written in the
 * fewest digits that read back as the same value. Results are checked against exact expected text
 * and also parsed back with nlohmann::json.
 */
#include "line_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// A cue whose anchor is the screen centre less `origin`: (960, 540) for an origin of (0, 0).
TextCue cue(const char* text, TimeWindow window = {1, 2}, sf::Vector2f origin = {0, 0}) {
    // Size 41 and opaque red are fixed, so rows differ only in text, window and origin.
    return TextCue{text, window, origin, 41, sf::Color(255, 0, 0, 255)};
}

// The text as the list writes it, and the text read back from the list by a JSON reader.
std::string written_text(const std::string& list) {
    // Cuts out the first row's text, quotes included, from the key up to `, "from"`. This holds
    // only while the text itself contains no `, "from"`.
    const std::string key  = "{\"text\": ";
    const std::size_t from = list.find(key) + key.size();
    return list.substr(from, list.find(", \"from\"") - from);
}

TEST(LineList, WritesOneCueARowInTheLayoutTheToolsRead) {
    // For the anchors, origin (−110, −380) gives (960 + 110, 540 + 380) = (1070, 920), and origin
    // (500, 180) gives (460, 360). Whole numbers are written with no decimal point, as in "to": 4.
    const std::string list =
        line_list_json({cue("Vortan of QBX presents", {2.07, 4}, {-110, -380}), cue("VOVEV", {9.4, 10}, {500, 180})});
    EXPECT_EQ(list,
              "[\n"
              "  {\"text\": \"Vortan of QBX presents\", \"from\": 2.07, \"to\": 4, \"anchor\": [1070, 920], "
              "\"size\": 41, \"colour\": [255, 0, 0, 255]},\n"
              "  {\"text\": \"VOVEV\", \"from\": 9.4, \"to\": 10, \"anchor\": [460, 360], \"size\": 41, "
              "\"colour\": [255, 0, 0, 255]}\n"
              "]\n");
}

// With no cues, the brackets still sit on lines of their own.
TEST(LineList, AnEmptyListIsAnEmptyArray) {
    const std::string list = line_list_json({});
    EXPECT_EQ(list, "[\n]\n");
    EXPECT_TRUE(nlohmann::json::parse(list).empty());
}

TEST(LineList, EscapesWhatAJsonStringCannotHoldAndReadsBackTheSameText) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir\\", R"("C:\\dir\\")"},
        {"new\nline", R"("new\nline")"},
        {"tab\there", R"("tab\there")"},
        {"bell\x07", R"("bell\u0007")"},
        {"unit\x1f", R"("unit\u001f")"},
        {"a/b 145, 000 MHz: 'ok'", R"("a/b 145, 000 MHz: 'ok'")"},
        {"", R"("")"},
    };
    for (const auto& c : cases) {
        const std::string list = line_list_json({cue(c.text)});
        EXPECT_EQ(written_text(list), c.written) << c.text;
        // Reading the row back must give exactly the original text, which proves each escape
        // round-trips.
        EXPECT_EQ(nlohmann::json::parse(list).at(0).at("text"), c.text) << c.text;
    }
}

// Origins are floats and are widened to double before writing. Times are doubles and are written
// as they are, so 25.29 stays 25.29.
TEST(LineList, WritesEachFigureInTheFewestDigitsThatReadBackTheSame) {
    const struct {
        TimeWindow window;
        sf::Vector2f origin;
        const char* figures;  // from, to and anchor as written
    } cases[] = {
        {{4, 6}, {0, 0}, R"("from": 4, "to": 6, "anchor": [960, 540])"},
        {{25.29, 26.19}, {0.5f, -0.25f}, R"("from": 25.29, "to": 26.19, "anchor": [959.5, 540.25])"},
        {{142.25, 172}, {1000, 600}, R"("from": 142.25, "to": 172, "anchor": [-40, -60])"},
        // 960 - 0.1 as a float is 959.9000244140625, which no shorter decimal reads back as.
        {{0, 0.1}, {0.1f, 0}, R"("from": 0, "to": 0.1, "anchor": [959.9000244140625, 540])"},
    };
    for (const auto& c : cases) {
        const std::string list = line_list_json({cue("x", c.window, c.origin)});
        EXPECT_NE(list.find(c.figures), std::string::npos) << list;
        const nlohmann::json line = nlohmann::json::parse(list).at(0);
        EXPECT_EQ(line.at("from").get<double>(), c.window.from);
        EXPECT_EQ(line.at("to").get<double>(), c.window.to);
        // The expected anchor comes from cue_anchor itself, widened to double, so the comparison
        // is exact.
        EXPECT_EQ(line.at("anchor").at(0).get<double>(), static_cast<double>(cue_anchor(cue("x", {}, c.origin)).x));
    }
}

}  // namespace
