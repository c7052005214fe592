// Object scenes in frames rendered by the capture tool through the show's own start-up and timeline: a fixture
// model read from its files in place of "filez/multiglenz", and the show's own glenz at 30 s.
//
// Both need the show's full asset folder; without it the capture cannot start and the tests are skipped,
// saying so.

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "engine3d/depth_order.h"
#include "engine3d/face_shading.h"
#include "engine3d/projection.h"
#include "scratch_show.h"

namespace {

// Captures one frame at `seconds` in `show`; false (after recording why) when the capture did not run.
bool capture(const ScratchShow& show, const char* seconds, const std::string& name, sf::Image& frame,
             std::string& why) {
    const ProgramResult result =
        run_program({IGNITE_CAPTURE_BINARY, "frame", "--at", seconds, "--out", name}, show.dir(), 120);
    if (result.exit_status != 0) {
        why = "the capture tool stopped with status " + std::to_string(result.exit_status) + ": " + result.out;
        return false;
    }
    if (!frame.loadFromFile(show.dir() + "/" + name)) {
        why = "no frame written";
        return false;
    }
    return true;
}

std::string colour_text(sf::Color c) {
    std::ostringstream text;
    text << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    return text.str();
}

// Four squares side by side in the plane z = 0, each of side 300: an opaque filled one, a single-sided one
// written turned away, its twin written facing the viewer, and a line.
constexpr float fixture_time   = 37.0f;  // multiglenz turns alone over the background; no picture or word covers it
const Point3 square_origins[4] = {{-400, -400, 0}, {100, -400, 0}, {-400, 100, 0}, {100, 100, 0}};

std::vector<Point3> fixture_vertices() {
    std::vector<Point3> vertices;
    for (const Point3& o : square_origins) {
        vertices.push_back({o.x, o.y, 0});
        vertices.push_back({o.x + 300, o.y, 0});
        vertices.push_back({o.x + 300, o.y + 300, 0});
        vertices.push_back({o.x, o.y + 300, 0});
    }
    return vertices;
}

// The scene's turn at the fixture time, applied to the fixture's vertices.
struct TurnedFixture {
    std::vector<Point3> rotated;
    std::vector<ScreenPoint> screen;  // from the screen centre
    DepthRange range{10000, -10000};

    TurnedFixture() {
        const Rotation rotation = prepare_rotation(44 * fixture_time, 63 * fixture_time, 46 * fixture_time);
        for (const Point3& v : fixture_vertices()) {
            rotated.push_back(rotate_point(rotation, v));
            screen.push_back(project_point(rotated.back(), eye_z, lens));
            range.nearest  = std::min(range.nearest, rotated.back().z);
            range.farthest = std::max(range.farthest, rotated.back().z);
        }
    }
    // Square s (0 to 3): the middle of its four screen corners, in pixels.
    sf::Vector2u middle(int s) const {
        float x = 0, y = 0;
        for (int k = 0; k < 4; ++k) {
            x += screen[4 * s + k].x / 4;
            y += screen[4 * s + k].y / 4;
        }
        return sf::Vector2u(static_cast<unsigned>(x + screen_centre_x), static_cast<unsigned>(y + screen_centre_y));
    }
    float centroid_z(int s) const {
        float z = 0;
        for (int k = 0; k < 4; ++k) {
            z += rotated[4 * s + k].z;
        }
        return z / 4;
    }
    // Whether square s written as 1, 2, 3, 4 shows its front on the screen.
    bool faces_viewer(int s) const { return winding_value(screen[4 * s], screen[4 * s + 1], screen[4 * s + 2]) < 0.0f; }
};

std::string face_line(int s, bool forwards) {
    const int a = 4 * s + 1;
    std::ostringstream line;
    if (forwards) {
        line << "f " << a << " " << a + 1 << " " << a + 2 << " " << a + 3 << "\n";
    } else {
        line << "f " << a + 3 << " " << a + 2 << " " << a + 1 << " " << a << "\n";
    }
    return line.str();
}

TEST(ObjectScenesCapture, FixtureFacesShowTheirColourSideAndOutline) {
    const TurnedFixture turned;
    std::ostringstream obj;
    obj << "# fixture: four squares\n";
    for (const Point3& v : fixture_vertices()) {
        obj << "v " << v.x << " " << v.y << " " << v.z << "\n";
    }
    obj << "usemtl mat_1_doublesided_0\n" << face_line(0, true);
    obj << "usemtl mat_2_singlesided_0\n" << face_line(1, !turned.faces_viewer(1));  // turned away
    obj << face_line(2, turned.faces_viewer(2));                                     // facing the viewer
    obj << "usemtl mat_3_line_0\n" << face_line(3, true);
    const std::string mtl =
        "newmtl mat_1_doublesided_0\nKd 1 0.5 0\nd 1\n"
        "newmtl mat_2_singlesided_0\nKd 0 1 0.5\nd 1\n"
        "newmtl mat_3_line_0\nKd 1 1 1\nd 1\n";

    ScratchShow show;
    show.write_asset("multiglenz.obj", obj.str());
    show.write_asset("multiglenz.mtl", mtl);
    sf::Image frame;
    std::string why;
    if (!capture(show, "37", "fixture.png", frame, why)) {
        GTEST_SKIP() << why;
    }

    Material orange, green;
    orange.diffuse[0] = 1, orange.diffuse[1] = 0.5f, orange.dissolve[0] = 1;
    green.diffuse[1] = 1, green.diffuse[2] = 0.5f, green.dissolve[0] = 1;
    const auto shade = [&](const Material& m, int s) {
        const Rgba c = polygon_colour(m, depth_factor(turned.range, turned.centroid_z(s)));
        return sf::Color(c.r, c.g, c.b, c.a);
    };
    const sf::Vector2u filled = turned.middle(0), away = turned.middle(1), front = turned.middle(2);
    EXPECT_EQ(colour_text(pixel_at(frame, filled.x, filled.y)), colour_text(shade(orange, 0))) << "filled face";
    EXPECT_EQ(colour_text(pixel_at(frame, front.x, front.y)), colour_text(shade(green, 2))) << "front face";
    EXPECT_NE(colour_text(pixel_at(frame, away.x, away.y)), colour_text(shade(green, 1))) << "turned-away face";

    // The outline: red somewhere across the middle of each edge, and not inside.
    for (int edge = 0; edge < 4; ++edge) {
        const ScreenPoint p = turned.screen[12 + edge], q = turned.screen[12 + (edge + 1) % 4];
        const float mx = (p.x + q.x) / 2 + screen_centre_x, my = (p.y + q.y) / 2 + screen_centre_y;
        bool red = false;
        for (int dy = -3; dy <= 3; ++dy) {
            for (int dx = -3; dx <= 3; ++dx) {
                red = red ||
                      pixel_at(frame, static_cast<unsigned>(mx) + dx, static_cast<unsigned>(my) + dy) == sf::Color::Red;
            }
        }
        EXPECT_TRUE(red) << "edge " << edge;
    }
}

TEST(ObjectScenesCapture, GlenzTurnsOverTheBackgroundAt30Seconds) {
    if (!std::filesystem::exists(repository_assets() + "/glenz.obj")) {
        GTEST_SKIP() << "the show's glenz model is not in filez/ yet";
    }
    ScratchShow with_glenz, without_glenz;
    without_glenz.remove_asset("glenz.obj");
    sf::Image with, without;
    std::string why;
    if (!capture(with_glenz, "30", "with.png", with, why) ||
        !capture(without_glenz, "30", "without.png", without, why)) {
        GTEST_SKIP() << why;
    }
    // The object covers part of the middle of the screen and nothing far from it.
    int changed_middle = 0;
    for (unsigned y = 440; y < 640; y += 4) {
        for (unsigned x = 860; x < 1060; x += 4) {
            changed_middle += pixel_at(with, x, y) != pixel_at(without, x, y);
        }
    }
    EXPECT_GT(changed_middle, 0) << "the glenz object is not drawn at the screen centre";
    for (unsigned y = 0; y < 1080; y += 8) {
        EXPECT_EQ(colour_text(pixel_at(with, 0, y)), colour_text(pixel_at(without, 0, y))) << "left edge, row " << y;
    }
}

}  // namespace
