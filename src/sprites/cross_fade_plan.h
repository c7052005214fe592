#pragma once

#include <array>
#include <optional>

// One of two pictures that a frame draws one over the other, as placed in that frame, in the show's own units
// (pixels of the 1920 x 1080 show, y down). Plain numbers, so that when the two can be drawn in one pass is
// worked out, and checked, with no renderer.
struct FadePicture {
    float left, top;                         // where its top-left corner lands: position less origin times scale
    float scale_x, scale_y;                  // the sprite's scale
    float rotation;                          // degrees
    int rect_left, rect_top;                 // the texel at that corner...
    int rect_width, rect_height;             // ...and the texels shown from there; a negative extent runs left or up
    unsigned texture_width, texture_height;  // texels
    bool opaque;                             // every texel's alpha is 255
    bool white;                              // red, green and blue at 255: the texture's colours stand as they are
    int alpha;                               // the sprite colour's, 0 to 255
};

// The part of the show a target's view shows, in the show's units.
struct ShowArea {
    float left, top, width, height;
    float rotation;  // degrees the view is turned by
};

// Where a picture's texture is sampled for each point of the show, in texture coordinates (0 to 1 across the whole
// texture): u = x * scale_x + offset_x, v = y * scale_y + offset_y.
struct TextureMap {
    float scale_x, scale_y;
    float offset_x, offset_y;
};

// A rectangle of the view, left and top edges included, right and bottom ones not, as the renderer fills a pixel
// whose centre lies inside; and whether the lower picture lies over it.
struct FadePiece {
    float left, top, right, bottom;
    bool under;
};

// The two pictures as one pass over the view draws them: every pixel takes the upper picture at its alpha over the
// lower one at its alpha over the frame's black, rounded as the two blended draws round. The view is cut into the
// part the lower picture covers and up to four pieces around it, where the frame's black lies under the upper one.
struct CrossFadePlan {
    TextureMap under, over;
    std::array<FadePiece, 5> pieces;  // the first `piece_count`, which tile the view
    int piece_count;
    int under_alpha, over_alpha;  // 0 to 255
};

// The renderer blends 8-bit levels: a level c at alpha a (both 0 to 255) becomes (v + v / 256 + 128) / 256 in whole
// numbers, v = c * a, which is c * a / 255 rounded to the nearest but down for a few products a hair above a half
// (229 at 152 gives 136, not 137). As v / 256 only adds a fraction below 1 to a whole number before the division
// drops the fraction, that is floor(c * a * 257 / 65536 + 1/2), and in float floor(c * share + 0.5) with
// share = a * 257 / 65536 is exact: the share takes 16 bits, c times it 24, and the half fits in those.
float blend_share(int alpha);

// Whether `over`, drawn after `under` onto black, can be drawn together with it in one pass over `view`, and how.
// It can when both pictures are opaque, white, unturned and not mirrored by their scale (a texture rectangle may
// still run upward), the upper one covers the whole view, so that every pixel of the view gets the same arithmetic,
// and the view is neither turned nor flipped; the lower one may cover any part of the view, or none. Nothing otherwise:
// the two are then drawn one after the other.
std::optional<CrossFadePlan> plan_cross_fade(const FadePicture& under, const FadePicture& over, const ShowArea& view);
