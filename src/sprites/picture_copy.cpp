#include "sprites/picture_copy.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>

namespace {

// The entry points of the copy, the framebuffer ones from OpenGL 3.0 or ARB_framebuffer_object; looked up once,
// by name, from the first context that asks.
constexpr GLenum read_framebuffer         = 0x8CA8;  // GL_READ_FRAMEBUFFER
constexpr GLenum read_framebuffer_binding = 0x8CAA;  // GL_READ_FRAMEBUFFER_BINDING
constexpr GLenum colour_attachment_0      = 0x8CE0;  // GL_COLOR_ATTACHMENT0
constexpr GLenum framebuffer_complete     = 0x8CD5;  // GL_FRAMEBUFFER_COMPLETE

struct FramebufferCalls {
    void (*get_integer)(GLenum, GLint*)                                                      = nullptr;
    void (*gen)(GLsizei, GLuint*)                                                            = nullptr;
    void (*remove)(GLsizei, const GLuint*)                                                   = nullptr;
    void (*bind)(GLenum, GLuint)                                                             = nullptr;
    void (*attach)(GLenum, GLenum, GLenum, GLuint, GLint)                                    = nullptr;
    GLenum (*status)(GLenum)                                                                 = nullptr;
    void (*blit)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) = nullptr;

    bool complete() const {
        return get_integer != nullptr && gen != nullptr && remove != nullptr && bind != nullptr && attach != nullptr &&
               status != nullptr && blit != nullptr;
    }
};

template <typename Call>
void look_up(Call& call, const char* name) {
    call = reinterpret_cast<Call>(sf::Context::getFunction(name));
}

const FramebufferCalls& framebuffer_calls() {
    static const FramebufferCalls calls = [] {
        FramebufferCalls found;
        look_up(found.get_integer, "glGetIntegerv");
        look_up(found.gen, "glGenFramebuffers");
        look_up(found.remove, "glDeleteFramebuffers");
        look_up(found.bind, "glBindFramebuffer");
        look_up(found.attach, "glFramebufferTexture2D");
        look_up(found.status, "glCheckFramebufferStatus");
        look_up(found.blit, "glBlitFramebuffer");
        return found;
    }();
    return calls;
}

}  // namespace

std::optional<BlitRectangles> copy_rectangles(sf::Vector2u picture, sf::Vector2u target, sf::Vector2i corner,
                                              bool bottom_up) {
    const auto width  = static_cast<int>(picture.x);
    const auto height = static_cast<int>(picture.y);
    const auto across = static_cast<int>(target.x);
    const auto down   = static_cast<int>(target.y);
    // The visible part, in target pixels, y down.
    const int left   = std::max(corner.x, 0);
    const int right  = std::min(corner.x + width, across);
    const int top    = std::max(corner.y, 0);
    const int bottom = std::min(corner.y + height, down);
    if (left >= right || top >= bottom) {
        return std::nullopt;
    }
    // The same part in picture rows, y down, then as the texture keeps them, counted upward.
    const int first_row = top - corner.y;
    const int end_row   = bottom - corner.y;
    BlitRectangles copy{};
    copy.source_x0 = left - corner.x;
    copy.source_x1 = right - corner.x;
    copy.source_y0 = bottom_up ? height - end_row : first_row;
    copy.source_y1 = bottom_up ? height - first_row : end_row;
    copy.target_x0 = left;
    copy.target_x1 = right;
    // Source row y0 is the lowest of the part kept bottom row first, its highest kept top row first.
    copy.target_y0 = bottom_up ? down - bottom : down - top;
    copy.target_y1 = bottom_up ? down - top : down - bottom;
    return copy;
}

bool copy_picture(sf::RenderTarget& target, const sf::Texture& texture, bool bottom_up, sf::Vector2i corner) {
    const std::optional<BlitRectangles> copy = copy_rectangles(texture.getSize(), target.getSize(), corner, bottom_up);
    if (!copy) {
        return true;  // nothing of it lands on the target
    }
    if (!target.setActive(true)) {
        return false;
    }
    const FramebufferCalls& gl = framebuffer_calls();
    if (!gl.complete()) {
        return false;
    }
    GLint previous_read = 0;
    gl.get_integer(read_framebuffer_binding, &previous_read);
    // Framebuffers belong to the context that made them, and a frame may be drawn in any of several; the reading
    // one lives for this copy only.
    GLuint reader = 0;
    gl.gen(1, &reader);
    gl.bind(read_framebuffer, reader);
    gl.attach(read_framebuffer, colour_attachment_0, GL_TEXTURE_2D, texture.getNativeHandle(), 0);
    const bool readable = gl.status(read_framebuffer) == framebuffer_complete;
    if (readable) {
        gl.blit(copy->source_x0, copy->source_y0, copy->source_x1, copy->source_y1, copy->target_x0, copy->target_y0,
                copy->target_x1, copy->target_y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl.bind(read_framebuffer, static_cast<GLuint>(previous_read));
    gl.remove(1, &reader);
    return readable;
}
