// Faces drawn into an offscreen 1920 x 1080 target through the scene pipeline: colours, order, visibility and
// the bobs' sizes, checked pixel by pixel at positions computed from the model.

#include "engine3d/face_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine3d/depth_order.h"
#include "engine3d/object_scenes.h"
#include "render_fixture.h"
#include "scene_fixture.h"

namespace {

const FixtureMaterial orange{1.0f, 0.5f, 0.0f, 1.0f};
const sf::Color black(0, 0, 0, 255);

// A square of half side `half` at depth z, facing the viewer, as four model points.
std::vector<Point3> square(float half, float z) {
    return {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}};
}

std::vector<Point3> joined(std::vector<Point3> a, const std::vector<Point3>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class FaceDrawing : public ::testing::Test {
protected:
    // Draws the glenz slot of the store unturned and returns the frame.
    sf::Image draw_unturned() {
        run_scene_pipeline(screen.cleared(), *store, store->glenz, 0, 0, 0, screen.pictures);
        return screen.image();
    }
    sf::Color at(const sf::Image& image, Point3 model_point) {
        const sf::Vector2u p = RenderFixture::pixel_of(model_point);
        return image.getPixel(p.x, p.y);
    }

    RenderFixture& screen = shared_render_fixture();
    std::unique_ptr<ModelStore> store = fixture_store();
};

TEST_F(FaceDrawing, FilledFacesShowTheirDepthShadeFarthestFirst) {
    // The near square is listed first; the sort puts the far one first so that the near one covers it.
    set_fixture_model(store->glenz, joined(square(50, -200), square(300, 200)),
                      {{FaceKind::doublesided, 1, {1, 2, 3, 4}}, {FaceKind::doublesided, 1, {5, 6, 7, 8}}},
                      {{0, 0, 0, 1}, orange});
    const sf::Image image = draw_unturned();
    EXPECT_EQ(at(image, {0, 0, -200}), sf::Color(255, 131, 0, 255)) << "near face, shade 1";
    EXPECT_EQ(at(image, {200, 0, 200}), sf::Color(187, 93, 0, 255)) << "far face, shade 0.1";
    EXPECT_EQ(at(image, {400, 0, 200}), black) << "outside both";
}

TEST_F(FaceDrawing, AModelWithNoDepthRangeIsShadedAsTheNearest) {
    set_fixture_model(store->glenz, square(100, 0), {{FaceKind::singlesided, 1, {4, 3, 2, 1}}}, {{0, 0, 0, 1}, orange});
    const sf::Image image = draw_unturned();
    EXPECT_EQ(at(image, {0, 0, 0}), sf::Color(255, 131, 0, 255));
}

TEST_F(FaceDrawing, PolygonCornersAreTruncatedToWholePixels) {
    // The right edge lands at 960 + 68.75: unsnapped it would cover column 1028 (centre 1028.5), cut to 1028 it
    // stops before it.
    set_fixture_model(store->glenz, square(101, 0), {{FaceKind::doublesided, 0, {1, 2, 3, 4}}}, {orange});
    const sf::Image image = draw_unturned();
    EXPECT_EQ(image.getPixel(1027, 540), sf::Color(255, 131, 0, 255));
    EXPECT_EQ(image.getPixel(1028, 540), black);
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
        set_fixture_model(store->glenz, {{0, 0, 0}, {0, 200, 0}, {200, 0, 0}}, {{c.kind, 0, c.indices}}, {orange});
        const sf::Image image = draw_unturned();
        EXPECT_EQ(at(image, {40, 40, 0}), c.drawn ? sf::Color(255, 131, 0, 255) : black) << c.name;
    }
}

TEST_F(FaceDrawing, LineFacesAreClosedRedOutlines) {
    set_fixture_model(store->glenz, square(100, 0), {{FaceKind::line, 0, {1, 2, 3, 4}}}, {{0, 1, 0, 1}});
    const sf::Image image = draw_unturned();
    // Each edge's middle, searched a few pixels across the edge; the edge from vertex 4 back to 1 is the one
    // only the strip's extra first vertex draws.
    const struct {
        const char* name;
        Point3 middle;
        int dx, dy;
    } edges[] = {
        {"1-2", {0, -100, 0}, 0, 1}, {"2-3", {100, 0, 0}, 1, 0}, {"3-4", {0, 100, 0}, 0, 1}, {"4-1", {-100, 0, 0}, 1, 0},
    };
    for (const auto& edge : edges) {
        const sf::Vector2u p = RenderFixture::pixel_of(edge.middle);
        bool red             = false;
        for (int step = -3; step <= 3; ++step) {
            red = red || image.getPixel(p.x + step * edge.dx, p.y + step * edge.dy) == sf::Color::Red;
        }
        EXPECT_TRUE(red) << "edge " << edge.name;
    }
    EXPECT_EQ(at(image, {0, 0, 0}), black) << "inside the outline";
}

TEST_F(FaceDrawing, FacesTouchingAPointAtOrBehindTheEyePlaneAreLeftOut) {
    for (float eye_side_z : {-2104.0f, -3000.0f}) {
        // The same vertices twice: once with the face through the far point, once without it.
        const std::vector<Point3> points = joined(square(50, 0), {{0, 0, eye_side_z}, {300, 0, 0}, {0, 300, 0}});
        const std::vector<FixtureFace> near{{FaceKind::doublesided, 0, {1, 2, 3, 4}}};
        std::vector<FixtureFace> both = near;
        both.push_back({FaceKind::doublesided, 0, {5, 6, 7}});
        both.push_back({FaceKind::line, 0, {6, 5, 7}});
        set_fixture_model(store->glenz, points, near, {orange});
        const sf::Image without = draw_unturned();
        set_fixture_model(store->glenz, points, both, {orange});
        const sf::Image with = draw_unturned();
        EXPECT_NE(at(without, {0, 0, 0}), black) << "the near face is drawn";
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
        FixtureFace face{c.kind, 0, {1}};
        face.picture = c.picture;
        set_fixture_model(store->glenz, {{0, 0, 0}}, {face}, {orange});
        const sf::Image image = draw_unturned();
        EXPECT_EQ(image.getPixel(960, 540), c.colour) << c.name;
        EXPECT_EQ(image.getPixel(960 + c.inside, 540), c.colour) << c.name;
        EXPECT_EQ(image.getPixel(960 + c.outside, 540), black) << c.name;
    }
}

TEST_F(FaceDrawing, BobFacesPutABobOnEveryVertexAndSingleBobsOneInTheMiddle) {
    const std::vector<Point3> points{{-300, 0, 0}, {300, 0, 0}};
    set_fixture_model(store->glenz, points, {{FaceKind::bob, 0, {1}}, {FaceKind::bob, 0, {2}}}, {orange});
    sf::Image image = draw_unturned();
    EXPECT_NE(at(image, points[0]), black);
    EXPECT_NE(at(image, points[1]), black);
    EXPECT_EQ(image.getPixel(960, 540), black);

    set_fixture_model(store->glenz, points, {{FaceKind::singlebob, 0, {1, 2}}}, {orange});
    image = draw_unturned();
    EXPECT_EQ(at(image, points[0]), black);
    EXPECT_EQ(at(image, points[1]), black);
    EXPECT_NE(image.getPixel(960, 540), black);
}

TEST_F(FaceDrawing, FacesNotMarkedVisibleDrawNothing) {
    const std::vector<Point3> points = square(100, 0);
    for (FaceKind kind : {FaceKind::none, FaceKind::stencil, FaceKind::bigline}) {
        set_fixture_model(store->glenz, points, {{kind, 0, {1, 2, 3, 4}}}, {orange});
        const sf::Image image = draw_unturned();
        EXPECT_EQ(image.getPixel(960, 540), black) << "kind " << static_cast<int>(kind);
    }
    // Marked, then switched off before drawing: whatever the kind, visible 0 draws nothing.
    for (FaceKind kind : {FaceKind::doublesided, FaceKind::line, FaceKind::bob, FaceKind::singlebob}) {
        set_fixture_model(store->glenz, {{0, 0, 0}, {0, 0, 1}}, {{kind, 0, {1}}, {kind, 0, {1, 2}}}, {orange});
        Model& model = store->glenz;
        transform_vertices(prepare_rotation(0, 0, 0), model.vertices, store->rotated_points, store->projected_points);
        face_centroids(model.faces, store->rotated_points, store->centroids);
        mark_visible_faces(model.faces, model.normal_faces, store->projected_points);
        model.faces[1].visible = model.faces[2].visible = 0;
        draw_faces(screen.cleared(), model.faces, model.materials, store->projected_points, store->centroids,
                   store->rotated_points, screen.pictures);
        const sf::Image image = screen.image();
        for (int dx = -30; dx <= 30; dx += 10) {
            EXPECT_EQ(image.getPixel(960 + dx, 540), black) << "kind " << static_cast<int>(kind) << " dx " << dx;
        }
    }
}

}  // namespace
