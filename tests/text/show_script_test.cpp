// The show's script of lines: which lines are on screen when, in which order, where and how they look.

#include "text/show_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/sfml_compat.h"
#include "recording_target.h"

namespace {

// Gives the smallest float above t, so a case can probe the first frame time after a window
// closes, or after a decimal bound whose nearest float lies below it.
float next_up(float t) {
    return std::nextafter(t, std::numeric_limits<float>::infinity());
}
// Steps toward zero, which for the positive show times used here gives the float just below t, the
// last frame time before a window opens.
float next_down(float t) {
    return std::nextafter(t, 0.0f);
}

// Runs draw_text_cues once on a RecordingTarget and returns what it recorded. The result keeps
// draw order, so comparing it with lines_of checks which cues drew, in what order, and with what
// text, anchor, size and colour.
template <std::size_t N>
std::vector<DrawnLine> drawn_at(const std::array<TextCue, N>& cues, float show_time) {
    RecordingTarget target;
    const sf::Font no_glyphs;  // the lines are recorded, not drawn
    sf::Text caption = make_text(no_glyphs);
    draw_text_cues(target, caption, cues, show_time);
    return target.lines;
}

// The lines cues numbered from 1 would draw, in the order given.
template <std::size_t N>
std::vector<DrawnLine> lines_of(const std::array<TextCue, N>& cues, const std::vector<int>& numbers) {
    // Builds the lines the numbered cues should produce straight from their table fields. Numbers
    // count from 1, and cues.at throws std::out_of_range for a number outside 1..N, so a wrong
    // number in a case table fails the test instead of reading past the array.
    std::vector<DrawnLine> lines;
    for (int number : numbers) {
        const TextCue& cue = cues.at(number - 1);
        lines.push_back({cue.text, cue_anchor(cue), cue.character_size, cue.fill_colour});
    }
    return lines;
}

// Both ends are included and any number in except is dropped. For example, range(8, 22, {12})
// gives 8 to 11 and 13 to 22, which is 14 numbers.
std::vector<int> range(int first, int last, std::vector<int> except = {}) {
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n) {
        if (std::find(except.begin(), except.end(), n) == except.end()) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

struct MomentCase {
    const char* name;
    float show_time;
    // These are cue numbers from 1 in the table the test pairs the case with. An empty list means
    // the moment must draw nothing at all.
    std::vector<int> cues;  // the cues drawn, in draw order
};

// Show times are floats, so a case near a bound states which side of the decimal the nearest float
// falls on, and uses next_up to reach the first float that is inside.
const MomentCase title_moments[] = {
    {"black before the first word", 1.39f, {}},
    {"the first word, third in the table", 1.41f, {3}},
    {"the first word on its last moment", 2.0f, {3}},
    {"black between the first word and the title", 2.03f, {}},
    {"float nearest 2.07 comes before the title", 2.07f, {}},
    {"next float up shows the title", next_up(2.07f), {1}},
    {"both title lines at 4.0, first then second", 4.0f, {1, 2}},
    {"second title line on its last moment", 6.0f, {2}},
    {"nothing just after it", next_up(6.0f), {}},
    {"float nearest 9.4 comes before the word at 9.4", 9.4f, {}},
    {"next float up shows it", next_up(9.4f), {4}},
    {"float 25.29 is inside cue 6", 25.29f, {6}},
    {"float nearest 26.19 is outside cue 6", 26.19f, {}},
    {"the long gap between 39.49 and 68.5", 50.0f, {}},
    {"last word: float nearest 99.14 is still inside", 99.14f, {25}},
    {"nothing after the last word", 99.15f, {}},
    {"nothing in the credits", 150.0f, {}},
};

// These numbers refer to end_credit_cues, not the title table. The last case checks that 4.0,
// where the title table draws cues 1 and 2, draws nothing from this table.
const MomentCase end_moments[] = {
    {"nothing before the tree lines", next_down(113.0f), {}},
    {"the first tree line", 113.0f, {3}},
    {"at 116 the first line and the two that follow it, in table order", 116.0f, {3, 4, 5}},
    {"with the music note", 120.0f, {4, 5, 6, 7}},
    {"the note gone", next_up(124.0f), {4, 5}},
    {"the credit on its last moment", 128.0f, {4, 5}},
    {"nothing between 128 and 137", next_up(128.0f), {}},
    {"nothing just before 137", next_down(137.0f), {}},
    {"both years", 139.0f, {1, 2}},
    {"2020 on its last moment", 142.25f, {2}},
    {"nothing just after 142.25", next_up(142.25f), {}},
    {"nothing just before 143", next_down(143.0f), {}},
    {"the first credit line alone at 143", 143.0f, {8}},
    {"all fifteen credit lines", 150.0f, range(8, 22)},
    {"the radio station line goes first", next_up(163.0f), range(8, 22, {12})},
    {"three large lines left", 164.5f, {20, 21, 22}},
    {"at 165 the last large line and the closing line", 165.0f, {22, 23}},
    {"the closing line on its last moment", 170.0f, {23}},
    {"nothing after 170", next_up(170.0f), {}},
    {"nothing in the last frame", 172.0f, {}},
    {"nothing in the title", 4.0f, {}},
};

// Whole vectors are compared, so a missing, extra, reordered or differently styled line all fail,
// and the case name says which moment failed.
TEST(TitleAndBeatWords, DrawTheCuesInsideTheirWindowsInTableOrder) {
    for (const MomentCase& c : title_moments) {
        EXPECT_EQ(drawn_at(title_and_beat_cues, c.show_time), lines_of(title_and_beat_cues, c.cues)) << c.name;
    }
}

TEST(EndCredits, DrawTheCuesInsideTheirWindowsInTableOrder) {
    for (const MomentCase& c : end_moments) {
        EXPECT_EQ(drawn_at(end_credit_cues, c.show_time), lines_of(end_credit_cues, c.cues)) << c.name;
    }
}

// The first frame time at which a cue with this lower bound shows, and the last with this upper bound.
float first_moment(double from) {
    // The cast rounds to the nearest float. If that float lies below the decimal bound, the next
    // float up is the first frame time a cue with lower bound from can show at.
    const float t = static_cast<float>(from);
    return t < from ? next_up(t) : t;
}
float last_moment(double to) {
    // This mirrors first_moment: a float rounded above the upper bound is stepped down to the last
    // float not past it.
    const float t = static_cast<float>(to);
    return t > to ? next_down(t) : t;
}

bool is_drawn(int number, float show_time) {
    // The whole DrawnLine must match, so the right text drawn at another anchor, size or colour
    // counts as not drawn.
    const DrawnLine line = lines_of(end_credit_cues, {number})[0];
    for (const DrawnLine& drawn : drawn_at(end_credit_cues, show_time)) {
        if (drawn == line) {
            return true;
        }
    }
    return false;
}

struct ComeAndGo {
    int cue;
    // Comes and goes are decimals; the test turns them into frame times with first_moment and
    // last_moment.
    double comes;  // first moment on screen, s
    double goes;   // last moment on screen, s
};

// The credits come up from the top, one every half second, then the three large lines; they go away in
// steps of 0.2 s from the radio station line on.
const ComeAndGo credits_order[] = {
    {8, 143, 164.2},  {9, 143.5, 163.4},  {10, 144, 163.6}, {11, 144.5, 163.8}, {12, 145, 163.0}, {13, 145.5, 163.2},
    {14, 146, 163.4}, {15, 146.5, 163.6}, {16, 147, 163.8}, {17, 147.5, 164.0}, {18, 148, 164.2}, {19, 148.5, 164.4},
    {20, 149, 164.6}, {21, 149.3, 164.8}, {22, 149.5, 165}, {23, 165, 170},
};

TEST(EndCredits, LinesComeUpAndGoAwayOneByOne) {
    // Each cue is probed four times: one float before its first moment, the first moment itself,
    // its last moment, and one float after that.
    for (const ComeAndGo& c : credits_order) {
        EXPECT_FALSE(is_drawn(c.cue, next_down(first_moment(c.comes)))) << "cue " << c.cue << " too early";
        EXPECT_TRUE(is_drawn(c.cue, first_moment(c.comes))) << "cue " << c.cue << " at " << c.comes;
        EXPECT_TRUE(is_drawn(c.cue, last_moment(c.goes))) << "cue " << c.cue << " at " << c.goes;
        EXPECT_FALSE(is_drawn(c.cue, next_up(last_moment(c.goes)))) << "cue " << c.cue << " too late";
    }
}

struct Look {
    int cue;
    sf::Vector2f anchor;
    unsigned size;
    sf::Color colour;
};

// These are the expected fill colours shared by several rows below. The alpha is part of each
// colour, and DrawnLine equality checks it.
const sf::Color note_grey(172, 172, 162, 167);
const sf::Color credits_tint(172, 212, 211, 244);
const sf::Color title_tint(200, 212, 211, 244);
const sf::Color title_tint_faint(200, 212, 211, 103);

// Rows use cue numbers from 1. The anchor is checked through cue_anchor, so a cue's origin and the
// screen centre are tested together.
const Look end_looks[] = {
    {1, {550, 750}, 41, sf::Color::Red},    {2, {1270, 750}, 41, sf::Color::Red},
    {3, {450, 130}, 41, sf::Color::White},  {4, {350, 230}, 41, sf::Color::White},
    {5, {250, 330}, 41, sf::Color::White},  {6, {40, 850}, 41, note_grey},
    {7, {540, 890}, 41, note_grey},         {8, {60, 20}, 21, credits_tint},
    {9, {60, 60}, 21, credits_tint},        {10, {60, 100}, 21, credits_tint},
    {11, {60, 140}, 21, credits_tint},      {12, {60, 180}, 21, credits_tint},
    {13, {60, 220}, 21, credits_tint},      {14, {60, 260}, 21, credits_tint},
    {15, {60, 300}, 21, credits_tint},      {16, {60, 780}, 21, credits_tint},
    {17, {60, 820}, 21, credits_tint},      {18, {60, 900}, 21, credits_tint},
    {19, {60, 940}, 21, credits_tint},      {20, {680, 400}, 41, title_tint},
    {21, {600, 470}, 41, title_tint},       {22, {150, 560}, 41, title_tint_faint},
    {23, {235, 900}, 41, sf::Color::Green},
};

TEST(EndCredits, EveryLineSitsAtItsAnchorWithItsSizeAndColour) {
    for (const Look& look : end_looks) {
        const TextCue& cue = end_credit_cues.at(look.cue - 1);
        EXPECT_EQ(cue_anchor(cue), look.anchor) << "cue " << look.cue;
        EXPECT_EQ(cue.character_size, look.size) << "cue " << look.cue;
        EXPECT_EQ(cue.fill_colour, look.colour) << "cue " << look.cue;
    }
}

// Only the two title lines are listed here; every later cue in the table is checked by its word.
const Look title_looks[] = {
    {1, {1070, 920}, 41, sf::Color::Red},
    {2, {150, 920}, 41, sf::Color::Red},
};

// Each beat word always has the same look.
const Look vovev_look{0, {460, 360}, 241, sf::Color::White};
const Look ignition_look{0, {160, 360}, 241, sf::Color::Red};

TEST(TitleAndBeatWords, EveryLineSitsAtItsAnchorWithItsSizeAndColour) {
    for (const Look& look : title_looks) {
        const TextCue& cue = title_and_beat_cues.at(look.cue - 1);
        EXPECT_EQ(cue_anchor(cue), look.anchor) << "cue " << look.cue;
        EXPECT_EQ(cue.character_size, look.size) << "cue " << look.cue;
        EXPECT_EQ(cue.fill_colour, look.colour) << "cue " << look.cue;
    }
    // The loop starts at index 2, past the two title lines. Each remaining cue must be one of the
    // two beat words, and the ASSERT stops the test at the first other word rather than checking
    // it against the wrong look.
    for (std::size_t i = 2; i < title_and_beat_cues.size(); ++i) {
        const TextCue& cue     = title_and_beat_cues[i];
        const std::string word = cue.text;
        ASSERT_TRUE(word == "VOVEV" || word == "IGNITION") << "cue " << i + 1 << " is \"" << word << '"';
        const Look& look = word == "VOVEV" ? vovev_look : ignition_look;
        EXPECT_EQ(cue_anchor(cue), look.anchor) << "cue " << i + 1;
        EXPECT_EQ(cue.character_size, look.size) << "cue " << i + 1;
        EXPECT_EQ(cue.fill_colour, look.colour) << "cue " << i + 1;
    }
}

// Splits "a, b, c" into its names.
std::vector<std::string> names_in(const std::string& list) {
    // Splits only on a comma followed by a space, so names joined by a bare comma stay together.
    // An empty list gives one empty name, and "a, b, c" gives three.
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t comma; (comma = list.find(", ", start)) != std::string::npos; start = comma + 2) {
        names.push_back(list.substr(start, comma - start));
    }
    names.push_back(list.substr(start));
    return names;
}

bool starts_with(const std::string& text, const std::string& head) {
    // With start position 0, rfind can only match at the very beginning, so it tests a prefix
    // without scanning the rest of the text.
    return text.rfind(head, 0) == 0;
}
bool ends_with(const std::string& text, const std::string& tail) {
    // The size check comes first so that text.size() - tail.size() cannot wrap around for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(EndCredits, OurOwnLinesKeepTheirSetForms) {
    // Indices here count from 0, so [6] is cue 7 of the end credits and [22] is cue 23, the
    // closing line.
    const std::string source   = end_credit_cues[6].text;
    const std::string greets_1 = end_credit_cues[8].text;
    const std::string greets_2 = end_credit_cues[9].text;
    const std::string thanks   = end_credit_cues[10].text;
    const std::string contact  = end_credit_cues[14].text;
    const std::string closing  = end_credit_cues[22].text;

    EXPECT_NE(source.find("Grieg"), std::string::npos) << source;
    EXPECT_NE(source.find("Hall of the Mountain King"), std::string::npos) << source;

    ASSERT_TRUE(starts_with(greets_1, "Thanks must go to: ")) << greets_1;
    // 19 is the length of "Thanks must go to: ", so only the names after the prefix are split and
    // counted.
    EXPECT_EQ(names_in(greets_1.substr(19)).size(), 6u) << greets_1;

    ASSERT_TRUE(ends_with(greets_2, " and many others")) << greets_2;
    // 16 is the length of " and many others", which is cut off before the names are counted.
    EXPECT_EQ(names_in(greets_2.substr(0, greets_2.size() - 16)).size(), 7u) << greets_2;

    EXPECT_TRUE(starts_with(thanks, "Special thanks for ")) << thanks;
    EXPECT_TRUE(ends_with(thanks, " for endless motivation")) << thanks;
    // A line could start with the prefix and end with the suffix by sharing the word "for" between
    // them. Requiring a length greater than both fixed parts together ensures something stands
    // between them.
    EXPECT_GT(thanks.size(), std::string("Special thanks for  for endless motivation").size()) << thanks;

    EXPECT_TRUE(starts_with(contact, "please contact: ")) << contact;
    EXPECT_TRUE(ends_with(contact, "@example.org")) << contact;

    EXPECT_TRUE(starts_with(closing, "And all remember: ")) << closing;
    // A longer length means at least one character follows the fixed opening.
    EXPECT_GT(closing.size(), std::string("And all remember: ").size()) << closing;
}

TEST(ShowScript, EveryLineIsPrintableAscii) {
    auto check = [](const TextCue& cue) {
        // Where char is signed, a byte above 127 reads as negative and fails the lower bound.
        // Where it is unsigned, it fails the upper bound. Either way it is reported with its
        // value.
        for (const char* c = cue.text; *c != '\0'; ++c) {
            EXPECT_TRUE(*c >= 32 && *c <= 126) << '"' << cue.text << "\" has byte " << int(*c);
        }
    };
    for (const TextCue& cue : title_and_beat_cues) {
        check(cue);
    }
    for (const TextCue& cue : end_credit_cues) {
        check(cue);
    }
}

}  // namespace
