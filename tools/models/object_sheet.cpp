// object-sheet: the contact sheet of the show's ten 3D objects. It loads everything through the show's own
// start-up, draws every object at four poses through the scene pipeline into a full-size frame, and lays the
// frames out scaled down, one row per object in the order the show plays them, each under a label.
//
//   object-sheet --out FILE.png
//
// Run it where the show runs: it reads filez/ under the working directory.

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>

#include <iostream>
#include <sstream>
#include <string>

#include "command_line/command_line.h"
#include "common/sfml_compat.h"
#include "engine3d/object_scenes.h"
#include "offscreen/offscreen.h"
#include "show/startup.h"

namespace {

constexpr int poses_per_object = 4;
constexpr unsigned cell_width  = capture_width / poses_per_object;  // pixels: one pose, scaled to a quarter
constexpr unsigned cell_height = capture_height / poses_per_object;
constexpr unsigned label_band  = 30;  // pixels above each cell for its label
constexpr unsigned label_size  = 18;  // character size of the labels
constexpr unsigned label_inset = 8;   // pixels from the band's left edge

// Three angles in degrees, turned as a scene turns its model: about x, then y, then z. The models are built
// with +y up and the screen's y grows downwards, so x = 180 shows a model upright and unmirrored.
struct Pose {
    int x;
    int y;
    int z;
};

struct SheetRow {
    const char* name;  // file base name under filez/
    Model ModelStore::*model;
    Pose poses[poses_per_object];
};

// clang-format off
const SheetRow sheet_rows[] = {
    {"cowX",           &ModelStore::cow_x,          {{180, 0, 0},   {150, 35, 0},  {210, -45, 20}, {120, 0, 45}}},
    {"glenz",          &ModelStore::glenz,          {{0, 0, 0},     {35, 45, 0},   {20, 25, 0},    {50, 30, 20}}},
    {"multiglenz",     &ModelStore::multiglenz,     {{0, 0, 0},     {35, 45, 0},   {20, 25, 0},    {50, 30, 20}}},
    {"demo_commodore", &ModelStore::demo_commodore, {{180, 0, 0},   {160, 35, 0},  {200, -50, 0},  {120, 150, 30}}},
    {"amigas",         &ModelStore::amigas,         {{180, 0, 0},   {160, 35, 0},  {200, -50, 0},  {120, 150, 30}}},
    {"multi",          &ModelStore::multi,          {{0, 0, 0},     {30, 40, 0},   {70, 0, 0},     {20, 120, 30}}},
    {"atari_ok",       &ModelStore::atari_ok,       {{180, 0, 0},   {160, 35, 0},  {200, -50, 0},  {120, 150, 30}}},
    {"gizmo",          &ModelStore::gizmo,          {{200, 0, 0},   {160, 35, 0},  {230, -50, 0},  {120, 150, 30}}},
    // Its scene turns the tree only about y, upright through z = 180, from 354 to about 80 degrees.
    {"dancing_tree",   &ModelStore::dancing_tree,   {{0, 354, 180}, {0, 20, 180},  {0, 50, 180},   {0, 80, 180}}},
    {"end_object3",    &ModelStore::end_object3,    {{0, 0, 0},     {30, 0, 0},    {60, 40, 0},    {90, 0, 0}}},
};
// clang-format on

constexpr unsigned row_count    = sizeof(sheet_rows) / sizeof(sheet_rows[0]);
constexpr unsigned sheet_width  = cell_width * poses_per_object;
constexpr unsigned sheet_height = row_count * (label_band + cell_height);

int fail(const std::string& message) {
    std::cerr << "object-sheet: " << message << std::endl;
    return 1;
}

std::string label_text(const SheetRow& row, const Pose& pose) {
    std::ostringstream text;
    text << row.name << "  x" << pose.x << " y" << pose.y << " z" << pose.z;
    return text.str();
}

// Draws every pose of every row into `sheet`, each through the scene pipeline into `frame` first.
void draw_sheet(sf::RenderTexture& sheet, sf::RenderTexture& frame, ShowResources& show) {
    sheet.clear(sf::Color(24, 24, 28));
    sf::Text label = make_text(show.show_font, "", label_size);
    label.setFillColor(sf::Color(200, 212, 211));
    for (unsigned r = 0; r < row_count; ++r) {
        const SheetRow& row = sheet_rows[r];
        for (unsigned c = 0; c < poses_per_object; ++c) {
            const Pose& pose = row.poses[c];
            frame.clear(sf::Color::Black);
            run_scene_pipeline(frame, *show.models, (*show.models).*row.model, static_cast<float>(pose.x),
                               static_cast<float>(pose.y), static_cast<float>(pose.z), bob_sprites(show.pictures));
            frame.display();
            // Without mipmaps the thumbnail is sampled from the full frame: rougher, but still there.
            static_cast<void>(frame.generateMipmap());

            const float x = static_cast<float>(c * cell_width);
            const float y = static_cast<float>(r * (label_band + cell_height));
            sf::Sprite cell(frame.getTexture());
            cell.setScale(
                {static_cast<float>(cell_width) / capture_width, static_cast<float>(cell_height) / capture_height});
            cell.setPosition({x, y + label_band});
            sheet.draw(cell);
            label.setString(label_text(row, pose));
            label.setPosition({x + label_inset, y + (label_band - label_size) / 2.0f});
            sheet.draw(label);
        }
    }
    sheet.display();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Draw the contact sheet of the show's ten 3D objects, each at four poses", "object-sheet");
    set_up_command_line(app);
    std::string out;
    app.add_option("--out", out, "The PNG file to write")->required()->type_name("FILE.png");
    app.footer("Run it from the repository root: it reads the show's models, pictures and font from filez/.");
    if (const auto status = parse_command_line(app, argc, argv)) {
        return *status;
    }

    ShowResources show;
    if (const auto status = load_show_or_status(show)) {
        return *status;
    }
    // A model that is missing or was rejected (the reader has said why) is left empty.
    for (const SheetRow& row : sheet_rows) {
        if (((*show.models).*row.model).faces.count() == 0) {
            return fail(std::string("filez/") + row.name + " has no faces to draw");
        }
    }

    sf::RenderTexture frame, sheet;
    if (!resize(frame, {capture_width, capture_height}) || !resize(sheet, {sheet_width, sheet_height})) {
        return fail("cannot create the render textures");
    }
    frame.setSmooth(true);
    draw_sheet(sheet, frame, show);
    if (!sheet.getTexture().copyToImage().saveToFile(out)) {
        return fail("cannot write " + out);
    }
    return 0;
}
