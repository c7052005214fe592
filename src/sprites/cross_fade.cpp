#include "sprites/cross_fade.h"

#include <SFML/Graphics/Vertex.hpp>
#include <array>
#include <tuple>

#include "common/sfml_compat.h"
#include "common/sfml_messages_held.h"
#include "sprites/cross_fade_plan.h"
#include "sprites/picture_drawing.h"

namespace {

// Each corner carries where each picture's texture is sampled there, and whether the lower picture lies there: its
// colour's alpha, 1 or 0 across a whole piece of the view.
const char* const vertex_source = R"(#version 110
uniform vec4 under_map;
uniform vec4 over_map;
varying vec2 under_coord;
varying vec2 over_coord;
varying float under_here;

void main() {
    under_coord = gl_Vertex.xy * under_map.xy + under_map.zw;
    over_coord = gl_Vertex.xy * over_map.xy + over_map.zw;
    under_here = gl_Color.a;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
)";

// The two draws it stands for, in 8-bit levels as the renderer blends them (see blend_share): the lower picture's
// level at its alpha over black, where it lies, then the upper one's level at its alpha plus that at the rest. A
// texel comes as level / 255, so `shares` holds the lower and upper pictures' shares times 255, then the rest's
// share. Taking a texel's level and its share in one product gives the renderer's level for all 65536 pairs of level
// and alpha on llvmpipe, as the tests check; the sum needs no clamp, the target's conversion clamps.
const char* const fragment_source = R"(#version 110
uniform sampler2D under_picture;
uniform sampler2D over_picture;
uniform vec3 shares;
varying vec2 under_coord;
varying vec2 over_coord;
varying float under_here;

void main() {
    vec3 under = floor(texture2D(under_picture, under_coord).rgb * (shares.x * under_here) + 0.5);
    vec3 over = floor(texture2D(over_picture, over_coord).rgb * shares.y + 0.5);
    gl_FragColor = vec4((over + floor(under * shares.z + 0.5)) / 255.0, 1.0);
}
)";

FadePicture fade_picture(const sf::Sprite& sprite, const PictureSource& source) {
    const sf::Vector2f scale  = sprite.getScale();
    const sf::Vector2f origin = sprite.getOrigin();
    const sf::Vector2i corner = rect_position(sprite.getTextureRect());
    const sf::Vector2i extent = rect_size(sprite.getTextureRect());
    const sf::Color colour    = sprite.getColor();
    const sf::Vector2u size   = source.texture->getSize();
    return FadePicture{sprite.getPosition().x - origin.x * scale.x,
                       sprite.getPosition().y - origin.y * scale.y,
                       scale.x,
                       scale.y,
                       rotation_degrees(sprite),
                       corner.x,
                       corner.y,
                       extent.x,
                       extent.y,
                       size.x,
                       size.y,
                       source.opaque,
                       colour.r == 255 && colour.g == 255 && colour.b == 255,
                       colour.a};
}

sf::Glsl::Vec4 as_vec4(const TextureMap& map) {
    return {map.scale_x, map.scale_y, map.offset_x, map.offset_y};
}

// Whether draw_picture would sample this picture unfiltered: a smooth texture whose texels land one to a pixel.
bool drawn_unfiltered(const sf::RenderTarget& target, const sf::Sprite& sprite, const sf::Texture& texture) {
    return texture.isSmooth() &&
           lands_on_whole_pixels(sprite.getPosition(), sprite.getOrigin(), sprite.getScale(),
                                 rotation_degrees(sprite)) &&
           view_is_pixel_exact(target);
}

}  // namespace

bool CrossFadeShader::load() {
    ready_ = false;
    if (!sf::Shader::isAvailable()) {
        return false;
    }
    // A renderer that cannot compile it has the pictures drawn one after the other; its log is of no use to a viewer.
    const SfmlMessagesHeld held;
    ready_ = shader_.loadFromMemory(vertex_source, fragment_source);
    return ready_;
}

bool CrossFadeShader::draw(sf::RenderTarget& target, const sf::Sprite& under, const PictureSource& under_source,
                           const sf::Sprite& over, const PictureSource& over_source) {
    if (!ready_ || under_source.texture == nullptr || over_source.texture == nullptr ||
        texture_of(under) != under_source.texture || texture_of(over) != over_source.texture) {
        return false;
    }
    const sf::View& view     = target.getView();
    const sf::Vector2f size  = view.getSize();
    const sf::Vector2f first = view.getCenter() - size / 2.0f;
    const std::optional<CrossFadePlan> plan =
        plan_cross_fade(fade_picture(under, under_source), fade_picture(over, over_source),
                        ShowArea{first.x, first.y, size.x, size.y, rotation_degrees(view)});
    if (!plan) {
        return false;
    }
    shader_.setUniform("under_picture", *under_source.texture);
    shader_.setUniform("over_picture", *over_source.texture);
    shader_.setUniform("under_map", as_vec4(plan->under));
    shader_.setUniform("over_map", as_vec4(plan->over));
    shader_.setUniform("shares",
                       sf::Glsl::Vec3(255.0f * blend_share(plan->under_alpha), 255.0f * blend_share(plan->over_alpha),
                                      blend_share(255 - plan->over_alpha)));

    // The pieces tile the view, all of which the upper picture covers; every pixel there is written outright.
    std::array<sf::Vertex, std::tuple_size_v<decltype(plan->pieces)> * 6> corners;
    std::size_t count = 0;
    for (int i = 0; i < plan->piece_count; ++i) {
        const FadePiece& piece = plan->pieces[static_cast<std::size_t>(i)];
        const sf::Color here(255, 255, 255, piece.under ? 255 : 0);
        for (const sf::Vector2f corner :
             {sf::Vector2f(piece.left, piece.top), sf::Vector2f(piece.right, piece.top),
              sf::Vector2f(piece.left, piece.bottom), sf::Vector2f(piece.right, piece.top),
              sf::Vector2f(piece.right, piece.bottom), sf::Vector2f(piece.left, piece.bottom)}) {
            corners[count++] = sf::Vertex{corner, here};
        }
    }
    sf::RenderStates states(sf::BlendNone);
    states.shader = &shader_;

    // Each picture sampled as draw_picture samples it, its texture's smoothing set back right after.
    const bool under_unfiltered = drawn_unfiltered(target, under, *under_source.texture);
    const bool over_unfiltered  = drawn_unfiltered(target, over, *over_source.texture);
    if (under_unfiltered) {
        under_source.texture->setSmooth(false);
    }
    if (over_unfiltered) {
        over_source.texture->setSmooth(false);
    }
    target.draw(corners.data(), count, sf::PrimitiveType::Triangles, states);
    if (under_unfiltered) {
        under_source.texture->setSmooth(true);
    }
    if (over_unfiltered) {
        over_source.texture->setSmooth(true);
    }
    return true;
}
