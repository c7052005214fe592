#include "sprites/cross_fade_plan.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Whether a picture goes onto the frame as its texture holds it, scaled and moved but not turned or mirrored, at
// an alpha the blending takes as it is.
bool plain(const FadePicture& picture) {
    return picture.opaque && picture.white && picture.rotation == 0.0f && picture.scale_x > 0.0f &&
           picture.scale_y > 0.0f && picture.rect_width != 0 && picture.rect_height != 0 && picture.texture_width > 0 &&
           picture.texture_height > 0 && picture.alpha >= 0 && picture.alpha <= 255;
}

float picture_right(const FadePicture& picture) {
    return picture.left + static_cast<float>(std::abs(picture.rect_width)) * picture.scale_x;
}

float picture_bottom(const FadePicture& picture) {
    return picture.top + static_cast<float>(std::abs(picture.rect_height)) * picture.scale_y;
}

// A sprite's corner (left, top) shows texel rect_left, and each show unit further on 1 / scale texels further, in
// the rectangle's direction: texel(x) = rect_left + (x - left) / scale * direction, then over the texture's width.
void map_axis(float left, float scale, int rect_left, int rect_width, unsigned texture_width, float& map_scale,
              float& map_offset) {
    const float direction = rect_width < 0 ? -1.0f : 1.0f;
    const auto texels     = static_cast<float>(texture_width);
    map_scale             = direction / (scale * texels);
    map_offset            = (static_cast<float>(rect_left) - left * direction / scale) / texels;
}

TextureMap texture_map(const FadePicture& picture) {
    TextureMap map{};
    map_axis(picture.left, picture.scale_x, picture.rect_left, picture.rect_width, picture.texture_width, map.scale_x,
             map.offset_x);
    map_axis(picture.top, picture.scale_y, picture.rect_top, picture.rect_height, picture.texture_height, map.scale_y,
             map.offset_y);
    return map;
}

// The view cut around the part of it the lower picture covers: that part, then the bands above and below it across
// the whole view and the pieces left and right of it between them; pieces with no area are left out.
void cut_view(const ShowArea& view, const FadePicture& under, CrossFadePlan& plan) {
    const float view_right   = view.left + view.width;
    const float view_bottom  = view.top + view.height;
    const float left         = std::clamp(under.left, view.left, view_right);
    const float right        = std::clamp(picture_right(under), left, view_right);
    const float top          = std::clamp(under.top, view.top, view_bottom);
    const float bottom       = std::clamp(picture_bottom(under), top, view_bottom);
    const FadePiece pieces[] = {
        {left, top, right, bottom, true},
        {view.left, view.top, view_right, top, false},
        {view.left, bottom, view_right, view_bottom, false},
        {view.left, top, left, bottom, false},
        {right, top, view_right, bottom, false},
    };
    plan.piece_count = 0;
    for (const FadePiece& piece : pieces) {
        if (piece.left < piece.right && piece.top < piece.bottom) {
            plan.pieces[static_cast<std::size_t>(plan.piece_count++)] = piece;
        }
    }
}

}  // namespace

float blend_share(int alpha) {
    return static_cast<float>(alpha * 257) / 65536.0f;
}

std::optional<CrossFadePlan> plan_cross_fade(const FadePicture& under, const FadePicture& over, const ShowArea& view) {
    if (!plain(under) || !plain(over) || view.rotation != 0.0f || !(view.width > 0.0f && view.height > 0.0f)) {
        return std::nullopt;
    }
    const bool covers_view = over.left <= view.left && over.top <= view.top &&
                             picture_right(over) >= view.left + view.width &&
                             picture_bottom(over) >= view.top + view.height;
    if (!covers_view) {
        return std::nullopt;
    }
    CrossFadePlan plan{texture_map(under), texture_map(over), {}, 0, under.alpha, over.alpha};
    cut_view(view, under, plan);
    return plan;
}
