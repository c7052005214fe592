#include "text/show_script.h"

#include "common/end_shift.h"

namespace {

// clang-format off
const sf::Color red(255, 0, 0, 255);
const sf::Color white(255, 255, 255, 255);
const sf::Color green(0, 255, 0, 255);
const sf::Color note_grey(172, 172, 162, 167);       // the note on the borrowed music
const sf::Color credits_tint(172, 212, 211, 244);    // the small credit lines
const sf::Color title_tint(200, 212, 211, 244);      // group and production names
const sf::Color title_tint_faint(200, 212, 211, 103);

// The two beat words always look the same; only their moments differ.
TextCue vovev(double from, double to) { return {"VOVEV", {from, to}, {500, 180}, 241, white}; }
TextCue ignition(double from, double to) { return {"IGNITION", {from, to}, {800, 180}, 241, red}; }
// clang-format on

}  // namespace

// clang-format off
const std::array<TextCue, 25> title_and_beat_cues = {{
    // text                      window (s)      origin (x, y)  size  colour
    {"Vortan of QBX presents",  {2.07, 4.0},    {-110, -380},  41,   red},
    {"Halcyon 2020 Vovev Demo", {4.0, 6.0},     {810, -380},   41,   red},
    vovev(1.4, 2.0),  // the first word of the show, though third in the table
    vovev(9.4, 10.0),
    ignition(24.4, 25.0),
    vovev(25.29, 26.19),
    vovev(27.4, 28.0),
    ignition(28.06, 28.46),
    ignition(30.57, 30.97),
    vovev(31.1, 31.6),
    ignition(34.1, 34.6),
    vovev(35.12, 35.5),
    ignition(38.0, 38.6),
    vovev(39.09, 39.49),
    vovev(68.5, 69.0),
    ignition(84.08, 84.58),
    vovev(84.91, 85.4),
    vovev(87.01, 87.51),
    ignition(87.75, 88.15),
    ignition(90.23, 90.73),
    vovev(90.9, 91.4),
    ignition(93.7, 94.13),
    vovev(94.82, 95.18),
    ignition(97.72, 98.13),
    vovev(98.86, 99.14),
}};
// clang-format on

// From cue 8 on, every bound is taken back by end_shift: whole seconds in int, fractions in double.
// clang-format off
const std::array<TextCue, 23> end_credit_cues = {{
    // then and now
    {"1988", {137, 140}, {410, -210}, 41, red},
    {"2020", {138, 142.25}, {-310, -210}, 41, red},
    // over the tree
    {"After over 30 years ...", {113, 116}, {510, 410}, 41, white},
    {"Code, Music, Graphics - again:", {116, 128}, {610, 310}, 41, white},
    {" Vortan / Quiet Badgers Ltd.", {116, 128}, {710, 210}, 41, white},
    {"Note: some music notes taken from", {118, 124}, {920, -310}, 41, note_grey},
    {"E. Grieg's Hall of the Mountain King", {118, 124}, {420, -350}, 41, note_grey},
    // the end credits, coming up 0.5 s apart from the top and going away from 163 s
    {"Quiet Badgers Ltd. is thankful for watching this demo",
     {143 - end_shift, 164.2 - end_shift}, {900, 520}, 21, credits_tint},
    {"Thanks must go to: Copper Owls, Tin Heron, Paper Comets, Moth Cartel, Glass Otter, Slow Walrus",
     {143.5 - end_shift, 163.4 - end_shift}, {900, 480}, 21, credits_tint},
    {"Fjord Byte, Cobalt Cats, Wax Moon, Hex Moles, Pine Vector, Mild Ohm, Sly Pike and many others",
     {144 - end_shift, 163.6 - end_shift}, {900, 440}, 21, credits_tint},
    {"Special thanks for Solder Smoke Society for endless motivation",
     {144.5 - end_shift, 163.8 - end_shift}, {900, 400}, 21, credits_tint},
    {"A special N0CALL radio station will be active, during the Halcyon 2020 event",
     {145 - end_shift, 163.0 - end_shift}, {900, 360}, 21, credits_tint},
    {"and 7 days after at 145, 000 MHz, for each amateur radio Free Q.B.X. QSL Card",
     {145.5 - end_shift, 163.2 - end_shift}, {900, 320}, 21, credits_tint},
    {"If you want to support our QBX Museum (shown on the demo) and maybe even send us old computers,",
     {146 - end_shift, 163.4 - end_shift}, {900, 280}, 21, credits_tint},
    {"please contact: qbx.museum@example.org",
     {146.5 - end_shift, 163.6 - end_shift}, {900, 240}, 21, credits_tint},
    {"DirectX was not used in the demo, we've built a whole museum, we have repaired all machines.",
     {147 - end_shift, 163.8 - end_shift}, {900, -240}, 21, credits_tint},
    {"I wrote all 3D routines from scratch and i had a lot of fun with SFML.",
     {147.5 - end_shift, 164.0 - end_shift}, {900, -280}, 21, credits_tint},
    {"Write demos, have fun.",
     {148 - end_shift, 164.2 - end_shift}, {900, -360}, 21, credits_tint},
    {"Vortan / N0CALL",
     {148.5 - end_shift, 164.4 - end_shift}, {900, -400}, 21, credits_tint},
    // the group, the production and the earlier work, large, between the two groups of small lines
    {"Quiet Badgers Ltd.", {149 - end_shift, 164.6 - end_shift}, {280, 140}, 41, title_tint},
    {"Ignition Vovev 2020", {149.3 - end_shift, 164.8 - end_shift}, {360, 70}, 41, title_tint},
    {"over 40 full disc Amiga productions 1992 - 1999",
     {149.5 - end_shift, 165 - end_shift}, {810, -20}, 41, title_tint_faint},
    // the closing line
    {"And all remember: old iron never dies", {165 - end_shift, 170 - end_shift}, {725, -360}, 41, green},
}};
// clang-format on
