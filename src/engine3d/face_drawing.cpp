#include "engine3d/face_drawing.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <vector>

#include "engine3d/face_shading.h"

namespace {

constexpr float bob_radius             = 30.0f;  // pixels, whatever the depth
constexpr std::size_t bob_edges        = 30;     // points of the bob circle
constexpr std::size_t run_vertex_limit = 384;    // vertices of one polygon draw; see PolygonRun

sf::Color to_sfml(Rgba c) {
    return sf::Color(c.r, c.g, c.b, c.a);
}

sf::Vector2f to_sfml(ScreenPoint p) {
    return sf::Vector2f(p.x, p.y);
}

// Draws the gathered vertices, if any, as primitives of `type`, and empties the list for the next run.
void draw_run(sf::RenderTarget& target, std::vector<sf::Vertex>& vertices, sf::PrimitiveType type) {
    if (!vertices.empty()) {
        target.draw(vertices.data(), vertices.size(), type, sf::RenderStates::Default);
        vertices.clear();
    }
}

// Runs of polygons go to the screen in a few draws instead of one per polygon. Every polygon becomes the triangles of
// the fan that a convex shape draws for it (its centre, point j, point j + 1, closing back at point 0), in face order
// and with its one colour, so each pixel blends exactly as it would with one shape per polygon; like a convex shape, a
// polygon of fewer than three points draws nothing. The run is flushed before anything else is drawn, so polygons,
// outlines and bobs keep their painter's order. A long run is drawn in parts of about run_vertex_limit vertices: the
// software renderer sizes its working memory by the draw, and one very large draw per frame made it take and give back
// fresh pages every frame (about 2 ms of a 1000-face frame).
class PolygonRun {
public:
    void add(sf::RenderTarget& target, const Face& face, const PointTable& projected_points, Rgba colour) {
        if (triangles_.size() >= run_vertex_limit) {
            flush(target);
        }
        if (face.vertex_count < 3) {
            return;
        }
        corners_.clear();
        for (int j = 0; j < face.vertex_count; ++j) {
            corners_.push_back(pixel_position(screen_position(projected_points, face.indices[j])));
        }
        const sf::Vector2f centre = to_sfml(fan_centre(corners_.data(), face.vertex_count));
        const sf::Color fill      = to_sfml(colour);
        for (std::size_t j = 0; j < corners_.size(); ++j) {
            const ScreenPoint& next = corners_[(j + 1) % corners_.size()];
            triangles_.push_back(sf::Vertex{centre, fill});
            triangles_.push_back(sf::Vertex{to_sfml(corners_[j]), fill});
            triangles_.push_back(sf::Vertex{to_sfml(next), fill});
        }
    }

    void flush(sf::RenderTarget& target) { draw_run(target, triangles_, sf::PrimitiveType::Triangles); }

private:
    // Kept from frame to frame only so that their room is reused; they hold nothing between draws.
    static std::vector<sf::Vertex> triangles_;
    static std::vector<ScreenPoint> corners_;
};

std::vector<sf::Vertex> PolygonRun::triangles_;
std::vector<ScreenPoint> PolygonRun::corners_;

// Runs of outlines go to the screen in a few draws of separate red segments instead of one line strip per outline.
// The renderer draws a strip as the segments between its consecutive points, one after the other, so the segments
// of each outline, in order, give the same pixels; like the strip, an outline of no points draws nothing. Flushed,
// like the polygons, before anything else is drawn, and in parts of about run_vertex_limit vertices.
class OutlineRun {
public:
    explicit OutlineRun(sf::Color colour) : colour_(colour) {}

    void add(sf::RenderTarget& target, const Face& face, const PointTable& projected_points) {
        if (segments_.size() >= run_vertex_limit) {
            flush(target);
        }
        for (int v = 0; v < face.vertex_count; ++v) {
            segments_.push_back(
                sf::Vertex{to_sfml(screen_position(projected_points, line_strip_index(face, v))), colour_});
            segments_.push_back(
                sf::Vertex{to_sfml(screen_position(projected_points, line_strip_index(face, v + 1))), colour_});
        }
    }

    void flush(sf::RenderTarget& target) { draw_run(target, segments_, sf::PrimitiveType::Lines); }

private:
    sf::Color colour_;
    static std::vector<sf::Vertex> segments_;  // kept only so that their room is reused
};

std::vector<sf::Vertex> OutlineRun::segments_;

// The bob circle. Every circle bob has the same radius, points and origin, so one shape serves them all and
// only its colour and place are set for each; it holds no picture, so it can live as long as the program.
sf::CircleShape& bob_circle() {
    static sf::CircleShape circle = [] {
        sf::CircleShape made(bob_radius, bob_edges);
        made.setOrigin({bob_radius, bob_radius});
        return made;
    }();
    return circle;
}

enum class BobKind { bob, single_bob };

// One bob: the picture the selector names, at its multiple of the bob scale `scale`, or the circle.
void draw_bob(sf::RenderTarget& target, const BobSprites& bob_sprites, BobKind kind, int selector,
              sf::Vector2f position, float scale, Rgba colour) {
    const int row             = selector > 0 && selector <= bob_picture_count ? selector : 0;
    const BobPicture& picture = bob_pictures[row];
    const float factor        = kind == BobKind::bob ? picture.bob_factor : picture.single_bob_factor;
    sf::Sprite* const sprite  = bob_sprites[row];
    if (factor == 0 || sprite == nullptr) {
        sf::CircleShape& circle = bob_circle();
        circle.setFillColor(to_sfml(colour));
        circle.setPosition(position);
        target.draw(circle, sf::RenderStates::Default);
        return;
    }
    if (kind == BobKind::bob && picture.whole_pixels) {
        const ScreenPoint whole = pixel_position(ScreenPoint{position.x, position.y});
        position                = to_sfml(whole);
    }
    sprite->setPosition(position);
    sprite->setScale({factor * scale, factor * scale});
    sprite->setColor(to_sfml(colour));
    target.draw(*sprite, sf::RenderStates::Default);
}

}  // namespace

void draw_faces(sf::RenderTarget& target, const FaceTable& faces, const MaterialTable& materials,
                const PointTable& projected_points, const PointTable& centroids, const PointTable& rotated_points,
                const BobSprites& bob_sprites, Rgba outline_colour) {
    const DepthRange range = depth_range(rotated_points);
    const int count        = faces.count();
    PolygonRun polygons;
    OutlineRun outlines(sf::Color(outline_colour.r, outline_colour.g, outline_colour.b, outline_colour.a));
    for (int i = 1; i <= count; ++i) {
        const Face& face = faces[i];
        if (face.visible != 1 || !face_in_view(face, materials, rotated_points)) {
            continue;
        }
        const Material& material = materials[face.material];
        const float cz           = centroids[i].z;
        if (face.kind != FaceKind::doublesided && face.kind != FaceKind::singlesided) {
            polygons.flush(target);
        }
        if (face.kind != FaceKind::line) {
            outlines.flush(target);
        }
        switch (face.kind) {
            case FaceKind::doublesided:
            case FaceKind::singlesided:
                polygons.add(target, face, projected_points, polygon_colour(material, depth_factor(range, cz)));
                break;
            case FaceKind::line:
                outlines.add(target, face, projected_points);
                break;
            case FaceKind::bob:
                for (int j = 0; j < face.vertex_count; ++j) {
                    draw_bob(target, bob_sprites, BobKind::bob, face.picture,
                             to_sfml(screen_position(projected_points, face.indices[j])), bob_scale(cz),
                             bob_colour(material, depth_factor(range, cz)));
                }
                break;
            case FaceKind::singlebob: {
                const PixelPoint middle = single_bob_position(face, projected_points);
                draw_bob(target, bob_sprites, BobKind::single_bob, face.picture,
                         sf::Vector2f(static_cast<float>(middle.x), static_cast<float>(middle.y)), bob_scale(cz),
                         single_bob_colour(material, single_bob_depth_factor(range, cz)));
                break;
            }
            default:
                break;  // stencils and anything else have no drawing
        }
    }
    polygons.flush(target);
    outlines.flush(target);
}
