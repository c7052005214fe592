// Faces drawn into an offscreen 1920 x 1080 target through the scene pipeline: colours, order, visibility and
// the bobs' sizes, checked pixel by pixel at positions computed from the model.

#include "engine3d/face_drawing.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/ConvexShape.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/sfml_compat.h"
#include "engine3d/depth_order.h"
#include "engine3d/face_shading.h"
#include "engine3d/object_scenes.h"
#include "render_fixture.h"
#include "scene_fixture.h"

namespace {

// Tests face drawing by loading a small model into a slot of a fresh model store, drawing it into
// the shared 1920 x 1080 render fixture, and reading back pixels. Expected positions come from
// RenderFixture::pixel_of applied to model points, so the checks follow the model rather than
// fixed screen coordinates. Most tests use draw_unturned, which runs the whole scene pipeline at
// zero rotation. The others call transform_vertices, face_centroids, sort_faces where needed,
// mark_visible_faces and draw_faces themselves, in that order, because each step fills the store
// tables that the next one reads. The last test checks the batched draw_faces against a reference
// from draw_one_by_one that draws one convex shape per polygon.
const FixtureMaterial orange{1.0f, 0.5f, 0.0f, 1.0f};
// Any pixel that no face covers is expected to read as this opaque black.
const sf::Color black(0, 0, 0, 255);

// A square of half side `half` at depth z, facing the viewer, as four model points.
std::vector<Point3> square(float half, float z) {
    // Taken in order the corners go round the square, so indices 1 to 4 (or 4 to 1) make one
    // closed quad.
    return {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}};
}

// The second list's points are numbered after the first's, so with two squares the second one is
// vertices 5 to 8.
std::vector<Point3> joined(std::vector<Point3> a, const std::vector<Point3>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FaceDrawing : public ::testing::Test {
protected:
    // Draws the glenz slot of the store unturned and returns the frame.
    sf::Image draw_unturned() {
        // The three zero angles leave the model unturned, so model x and y map straight to screen
        // positions through pixel_of.
        run_scene_pipeline(screen.cleared(), *store, store->glenz, 0, 0, 0, screen.bob_sprites);
        return screen.image();
    }
    sf::Color at(const sf::Image& image, Point3 model_point) {
        // pixel_of works from the model point alone, with no rotation, which holds only for frames
        // drawn with zero angles.
        const sf::Vector2u p = RenderFixture::pixel_of(model_point);
        return pixel_at(image, p.x, p.y);
    }

    // The screen is shared across tests and is cleared before each draw, while googletest builds a
    // new fixture object per test, so each test gets its own store.
    RenderFixture& screen             = shared_render_fixture();
    std::unique_ptr<ModelStore> store = fixture_store();
};

TEST_F(FaceDrawing, FilledFacesShowTheirDepthShadeFarthestFirst) {
    // The near square is listed first; the sort puts the far one first so that the near one covers it.
    set_fixture_model(store->glenz, joined(square(50, -200), square(300, 200)),
                      {{FaceKind::doublesided, 1, {1, 2, 3, 4}}, {FaceKind::doublesided, 1, {5, 6, 7, 8}}},
                      {{0, 0, 0, 1}, orange});
    const sf::Image image = draw_unturned();
    // The near square's centroid sits at the nearest depth (-200), so its depth factor is 1: red
    // 178.5 + 85 is limited to 255 and green 131.75 is truncated to 131.
    EXPECT_EQ(at(image, {0, 0, -200}), sf::Color(255, 131, 0, 255)) << "near face, shade 1";
    // This point lies inside the far square (half side 300) but outside the near one, so it shows
    // the far face at the farthest depth and factor 0.1.
    EXPECT_EQ(at(image, {200, 0, 200}), sf::Color(187, 93, 0, 255)) << "far face, shade 0.1";
    EXPECT_EQ(at(image, {400, 0, 200}), black) << "outside both";
}

TEST_F(FaceDrawing, AModelWithNoDepthRangeIsShadedAsTheNearest) {
    // All four vertices share z 0, so the depth range is empty and the face gets factor 1. With
    // the reversed order 4, 3, 2, 1 the single-sided face faces the viewer, otherwise nothing
    // would be drawn.
    set_fixture_model(store->glenz, square(100, 0), {{FaceKind::singlesided, 1, {4, 3, 2, 1}}}, {{0, 0, 0, 1}, orange});
    const sf::Image image = draw_unturned();
    EXPECT_EQ(at(image, {0, 0, 0}), sf::Color(255, 131, 0, 255));
}

TEST_F(FaceDrawing, PolygonCornersAreTruncatedToWholePixels) {
    // The right edge lands at 960 + 68.75: unsnapped it would cover column 1028 (centre 1028.5), cut to 1028 it
    // stops before it.
    set_fixture_model(store->glenz, square(101, 0), {{FaceKind::doublesided, 0, {1, 2, 3, 4}}}, {orange});
    const sf::Image image = draw_unturned();
    // Column 1027 has its centre at 1027.5, left of the truncated edge at 1028, so it is still
    // covered.
    EXPECT_EQ(pixel_at(image, 1027, 540), sf::Color(255, 131, 0, 255));
    EXPECT_EQ(pixel_at(image, 1028, 540), black);
}

TEST_F(FaceDrawing, SingleSidedFacesShowOnlyTheirFront) {
    struct Case {
        const char* name;
        FaceKind kind;
        std::vector<int> indices;
        bool drawn;
    };
    // Vertices 1, 2, 3 appear counter-clockwise on the screen (y down), 1, 3, 2 clockwise.
    const Case cases[] = {
        {"single-sided front", FaceKind::singlesided, {1, 2, 3}, true},
        {"single-sided back", FaceKind::singlesided, {1, 3, 2}, false},
        {"double-sided back", FaceKind::doublesided, {1, 3, 2}, true},
    };
    for (const Case& c : cases) {
        // The model is reloaded for each case. The point (40, 40) lies inside the triangle because
        // 40 + 40 < 200.
        set_fixture_model(store->glenz, {{0, 0, 0}, {0, 200, 0}, {200, 0, 0}}, {{c.kind, 0, c.indices}}, {orange});
        const sf::Image image = draw_unturned();
        EXPECT_EQ(at(image, {40, 40, 0}), c.drawn ? sf::Color(255, 131, 0, 255) : black) << c.name;
    }
}

TEST_F(FaceDrawing, LineFacesAreClosedRedOutlines) {
    // The only material is green, yet the edges are expected in pure red, so the outline colour
    // does not come from the material.
    set_fixture_model(store->glenz, square(100, 0), {{FaceKind::line, 0, {1, 2, 3, 4}}}, {{0, 1, 0, 1}});
    const sf::Image image = draw_unturned();
    // Each edge's middle, searched a few pixels across the edge; the edge from vertex 4 back to 1 is the one
    // only the strip's extra first vertex draws.
    const struct {
        const char* name;
        Point3 middle;
        int dx, dy;
    } edges[] = {
        {"1-2", {0, -100, 0}, 0, 1},
        {"2-3", {100, 0, 0}, 1, 0},
        {"3-4", {0, 100, 0}, 0, 1},
        {"4-1", {-100, 0, 0}, 1, 0},
    };
    for (const auto& edge : edges) {
        const sf::Vector2u p = RenderFixture::pixel_of(edge.middle);
        bool red             = false;
        // The search runs across the edge (vertically for horizontal edges, and the other way
        // round), so a line one pixel off its ideal position still counts.
        for (int step = -3; step <= 3; ++step) {
            red = red || pixel_at(image, p.x + step * edge.dx, p.y + step * edge.dy) == sf::Color::Red;
        }
        EXPECT_TRUE(red) << "edge " << edge.name;
    }
    // Line faces are not filled, so the middle of the square must stay black.
    EXPECT_EQ(at(image, {0, 0, 0}), black) << "inside the outline";
}

TEST_F(FaceDrawing, FacesTouchingAPointAtOrBehindTheEyePlaneAreLeftOut) {
    // -2104 lies exactly on the eye plane and -3000 lies behind it. Both must drop every face that
    // uses vertex 5.
    for (float eye_side_z : {-2104.0f, -3000.0f}) {
        // The same vertices twice: once with the face through the far point, once without it.
        const std::vector<Point3> points = joined(square(50, 0), {{0, 0, eye_side_z}, {300, 0, 0}, {0, 300, 0}});
        const std::vector<FixtureFace> near{{FaceKind::doublesided, 0, {1, 2, 3, 4}}};
        std::vector<FixtureFace> both = near;
        both.push_back({FaceKind::doublesided, 0, {5, 6, 7}});
        // A line face through vertex 5 is added as well, so the eye-plane check is tested for
        // outlines too, not just filled polygons.
        both.push_back({FaceKind::line, 0, {6, 5, 7}});
        set_fixture_model(store->glenz, points, near, {orange});
        const sf::Image without = draw_unturned();
        set_fixture_model(store->glenz, points, both, {orange});
        const sf::Image with = draw_unturned();
        // This makes sure the byte comparison below is between two frames with something drawn,
        // not two blank ones.
        EXPECT_NE(at(without, {0, 0, 0}), black) << "the near face is drawn";
        // Four bytes (RGBA) per pixel across the whole 1920 x 1080 frame.
        const std::size_t bytes = 1920u * 1080u * 4u;
        EXPECT_TRUE(std::equal(with.getPixelsPtr(), with.getPixelsPtr() + bytes, without.getPixelsPtr()))
            << "z " << eye_side_z;
    }
}

TEST_F(FaceDrawing, BobsAreCirclesOrPicturesSizedByDepth) {
    struct Case {
        const char* name;
        FaceKind kind;
        int picture;
        int inside;   // pixels right of the centre still covered
        int outside;  // pixels right of the centre no longer covered
        sf::Color colour;
    };
    // One vertex at the origin: no depth range, so shade 1; bob scale 0.2 at depth 0 on a 100-pixel picture.
    const sf::Color bob(255, 127, 0, 255);     // 204 + 51, 102 + 25.5
    const sf::Color single(255, 255, 0, 255);  // 204 + 510, 102 + 255
    // Pictures without a size of their own fall back to the circle: 9 for a bob and 4 for a single
    // bob. The inside and outside pairs bracket each bob's edge to the right of its centre.
    const Case cases[] = {
        {"bob circle", FaceKind::bob, 0, 28, 32, bob},
        {"bob, picture at twice the scale", FaceKind::bob, 1, 18, 22, bob},
        {"bob, picture at the scale", FaceKind::bob, 2, 8, 12, bob},
        {"bob, picture 3 at twice the scale", FaceKind::bob, 3, 18, 22, bob},
        {"bob, picture 6 at the scale", FaceKind::bob, 6, 8, 12, bob},
        {"bob, unknown picture draws the circle", FaceKind::bob, 9, 28, 32, bob},
        {"single bob, picture at the scale", FaceKind::singlebob, 1, 8, 12, single},
        {"single bob, picture 3 at twice the scale", FaceKind::singlebob, 3, 18, 22, single},
        {"single bob, picture 4 draws the circle", FaceKind::singlebob, 4, 28, 32, single},
    };
    for (const Case& c : cases) {
        // A bob face with one vertex index. The picture field picks between the circle and a
        // picture.
        FixtureFace face{c.kind, 0, {1}};
        face.picture = c.picture;
        set_fixture_model(store->glenz, {{0, 0, 0}}, {face}, {orange});
        const sf::Image image = draw_unturned();
        // The single vertex at the origin projects to the screen centre, (960, 540).
        EXPECT_EQ(pixel_at(image, 960, 540), c.colour) << c.name;
        EXPECT_EQ(pixel_at(image, 960 + c.inside, 540), c.colour) << c.name;
        EXPECT_EQ(pixel_at(image, 960 + c.outside, 540), black) << c.name;
    }
}

TEST_F(FaceDrawing, BobFacesPutABobOnEveryVertexAndSingleBobsOneInTheMiddle) {
    const std::vector<Point3> points{{-300, 0, 0}, {300, 0, 0}};
    set_fixture_model(store->glenz, points, {{FaceKind::bob, 0, {1}}, {FaceKind::bob, 0, {2}}}, {orange});
    sf::Image image = draw_unturned();
    EXPECT_NE(at(image, points[0]), black);
    EXPECT_NE(at(image, points[1]), black);
    // Two bob faces at x -300 and +300 draw only at their own vertices, so the midpoint stays
    // empty.
    EXPECT_EQ(pixel_at(image, 960, 540), black);

    // A single-bob face averages its vertices' screen positions, so one bob lands in the middle
    // and none at the two ends.
    set_fixture_model(store->glenz, points, {{FaceKind::singlebob, 0, {1, 2}}}, {orange});
    image = draw_unturned();
    EXPECT_EQ(at(image, points[0]), black);
    EXPECT_EQ(at(image, points[1]), black);
    EXPECT_NE(pixel_at(image, 960, 540), black);
}

TEST_F(FaceDrawing, FacesNotMarkedVisibleDrawNothing) {
    const std::vector<Point3> points = square(100, 0);
    for (FaceKind kind : {FaceKind::none, FaceKind::stencil, FaceKind::bigline}) {
        set_fixture_model(store->glenz, points, {{kind, 0, {1, 2, 3, 4}}}, {orange});
        const sf::Image image = draw_unturned();
        EXPECT_EQ(pixel_at(image, 960, 540), black) << "kind " << static_cast<int>(kind);
    }
    // Marked, then switched off before drawing: whatever the kind, visible 0 draws nothing.
    for (FaceKind kind : {FaceKind::doublesided, FaceKind::line, FaceKind::bob, FaceKind::singlebob}) {
        // Two faces of the same kind, with one and two vertices, cover both the bob-like and the
        // outline-like paths for each kind.
        set_fixture_model(store->glenz, {{0, 0, 0}, {0, 0, 1}}, {{kind, 0, {1}}, {kind, 0, {1, 2}}}, {orange});
        Model& model = store->glenz;
        // The pipeline steps are run by hand, so the visible flags can be overwritten after
        // marking and before drawing.
        transform_vertices(prepare_rotation(0, 0, 0), model.vertices, store->rotated_points, store->projected_points);
        face_centroids(model.faces, store->rotated_points, store->centroids);
        mark_visible_faces(model.faces, model.normal_faces, store->projected_points);
        // Faces are numbered from 1, so these are the two faces just loaded.
        model.faces[1].visible = model.faces[2].visible = 0;
        draw_faces(screen.cleared(), model.faces, model.materials, store->projected_points, store->centroids,
                   store->rotated_points, screen.bob_sprites);
        const sf::Image image = screen.image();
        // A row 30 pixels either side of the centre covers the bob circle's extent seen in the
        // size test, so any drawn bob would show.
        for (int dx = -30; dx <= 30; dx += 10) {
            EXPECT_EQ(pixel_at(image, 960 + dx, 540), black) << "kind " << static_cast<int>(kind) << " dx " << dx;
        }
    }
}

// Draws the prepared faces one draw at a time: every polygon as the library's own convex shape with the
// polygon colour, every other face through draw_faces alone in a one-face table.
void draw_one_by_one(sf::RenderTarget& target, ModelStore& store, Model& model, const BobSprites& bob_sprites) {
    // The same depth range over all rotated points is used for every face's shade, so each face's
    // colour matches the batched draw.
    const DepthRange range = depth_range(store.rotated_points);
    for (int i = 1; i <= model.faces.count(); ++i) {
        Face& face = model.faces[i];
        // Only faces whose visible flag is exactly 1 are drawn, just as draw_faces is expected to
        // draw them.
        if (face.visible != 1) {
            continue;
        }
        if (face.kind == FaceKind::doublesided || face.kind == FaceKind::singlesided) {
            sf::ConvexShape shape(static_cast<std::size_t>(face.vertex_count));
            for (int j = 0; j < face.vertex_count; ++j) {
                // The corners are truncated to whole pixels with pixel_position, as the batched
                // path does, before they become the shape's points.
                const ScreenPoint p = pixel_position(screen_position(store.projected_points, face.indices[j]));
                shape.setPoint(static_cast<std::size_t>(j), sf::Vector2f(p.x, p.y));
            }
            const Rgba c = polygon_colour(model.materials[face.material], depth_factor(range, store.centroids[i].z));
            shape.setFillColor(sf::Color(c.r, c.g, c.b, c.a));
            target.draw(shape, sf::RenderStates::Default);
            continue;
        }
        // A table holding one face: entry 0 is a header whose vertex_count is set to 1, and the
        // face itself sits at index 1, as in the model's tables.
        Face header;
        header.vertex_count  = 1;
        Face* face_entries[] = {&header, &face};
        // The centroid table follows the same layout: a header with x = 1, then this face's own
        // centroid at index 1, so bob depth comes from the real centroid.
        Point3 centroid_count{1, 0, 0};
        Point3* centroid_entries[] = {&centroid_count, &store.centroids[i]};
        draw_faces(target, FaceTable{face_entries, 2}, model.materials, store.projected_points,
                   PointTable{centroid_entries, 2}, store.rotated_points, bob_sprites);
    }
}

// A ball of quads, single- and double-sided, opaque and translucent, with lines, bobs, triangles and a
// two-point polygon among them.
void set_mixed_ball(Model& model) {
    // 13 rings of 16 points give 208 vertices, and rings times columns gives 192 faces.
    constexpr int rings = 12, columns = 16;
    constexpr float radius = 300;
    std::vector<Point3> points;
    for (int ring = 0; ring <= rings; ++ring) {
        // a runs from pole to pole and b runs around the axis, so ring 0 and ring 12 collapse to
        // the two poles.
        const double a = 3.14159265 * ring / rings;
        for (int column = 0; column < columns; ++column) {
            const double b = 2 * 3.14159265 * column / columns;
            points.push_back({static_cast<float>(radius * std::sin(a) * std::cos(b)),
                              static_cast<float>(radius * std::cos(a)),
                              static_cast<float>(radius * std::sin(a) * std::sin(b))});
        }
    }
    std::vector<FixtureFace> faces;
    for (int f = 0; f < rings * columns; ++f) {
        const int ring = f / columns, column = f % columns, next = (column + 1) % columns;
        // Each face joins column and next on this ring and the ring below, with 1 added because
        // vertices are numbered from 1. For example, f = 15 wraps round to a 16, b 1, c 17, d 32.
        const int a = ring * columns + column + 1, b = ring * columns + next + 1;
        const int c = (ring + 1) * columns + next + 1, d = (ring + 1) * columns + column + 1;
        // Materials 1 to 3 are cycled, and material 0 is never used.
        const int material = 1 + f % 3;
        // The checks are taken in order, so the first match wins: f = 3 becomes a line, f = 5 a
        // bob, f = 8 a triangle, and f = 40 fails the first three tests and becomes the two-point
        // polygon.
        if (f % 7 == 3) {
            faces.push_back({FaceKind::line, material, {a, b, c, d}});
        } else if (f % 11 == 5) {
            faces.push_back({FaceKind::bob, material, {a}});
        } else if (f % 13 == 8) {
            faces.push_back({FaceKind::doublesided, material, {a, b, c}});
        } else if (f == 40) {
            faces.push_back({FaceKind::doublesided, material, {a, b}});
        } else {
            // The remaining quads alternate between single-sided (even f) and double-sided faces.
            faces.push_back({f % 2 == 0 ? FaceKind::singlesided : FaceKind::doublesided, material, {a, b, c, d}});
        }
    }
    // Materials 2 and 3 have opacity 0.6 and 0.35. Blending makes their pixels depend on draw
    // order, so any reordering in the batched draw would show.
    set_fixture_model(model, points, faces,
                      {{0, 0, 0, 1}, {0.9f, 0.4f, 0.1f, 1.0f}, {0.2f, 0.6f, 1.0f, 0.6f}, {0.5f, 1.0f, 0.3f, 0.35f}});
}

// Polygons are drawn in runs, one draw per run; the pixels must be those of one convex shape per polygon.
TEST_F(FaceDrawing, PolygonRunsGiveTheSamePixelsAsOneShapePerPolygon) {
    Model& model = store->multi;
    set_mixed_ball(model);
    // Three times t give three unrelated turns of the ball, with angles 44t, 63t and 46t.
    for (float t : {70.0f, 71.3f, 76.55f}) {
        transform_vertices(prepare_rotation(44 * t, 63 * t, 46 * t), model.vertices, store->rotated_points,
                           store->projected_points);
        face_centroids(model.faces, store->rotated_points, store->centroids);
        // Sorting comes before marking, and both draws then read the same sorted, marked tables.
        sort_faces(model.faces, model.normal_faces, store->centroids);
        mark_visible_faces(model.faces, model.normal_faces, store->projected_points);

        draw_one_by_one(screen.cleared(), *store, model, screen.bob_sprites);
        const sf::Image reference = screen.image();
        draw_faces(screen.cleared(), model.faces, model.materials, store->projected_points, store->centroids,
                   store->rotated_points, screen.bob_sprites);
        const sf::Image batched = screen.image();

        const std::size_t bytes = 1920u * 1080u * 4u;
        const std::uint8_t* a   = reference.getPixelsPtr();
        const std::uint8_t* b   = batched.getPixelsPtr();
        // std::mismatch returns the first differing byte, or the end when the frames are equal, so
        // first equals bytes on success. first / 4 turns a byte offset into a pixel index, which
        // is then split into x and y.
        const std::size_t first = static_cast<std::size_t>(std::mismatch(a, a + bytes, b).first - a);
        EXPECT_EQ(first, bytes) << "at " << t << " s the first differing pixel is (" << first / 4 % 1920 << ", "
                                << first / 4 / 1920 << ")";
        // This makes sure the match is not between two empty frames.
        EXPECT_NE(pixel_at(reference, 960, 540), black) << "the ball is on the screen at " << t << " s";
    }
}

}  // namespace
