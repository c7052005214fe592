#include "sprites/picture_copy.h"

#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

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

bool copy_picture(sf::RenderTarget& target, const sf::Texture& texture, bool bottom_up, sf::Vector2i corner) {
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
        // Framebuffer rows count upward from the bottom; the corner counts downward from the top.
        const auto width      = static_cast<GLint>(texture.getSize().x);
        const auto height     = static_cast<GLint>(texture.getSize().y);
        const GLint top       = static_cast<GLint>(target.getSize().y) - corner.y;
        const GLint bottom    = top - height;
        const GLint first_row = bottom_up ? bottom : top;  // where texture row 0 lands
        const GLint last_row  = bottom_up ? top : bottom;
        gl.blit(0, 0, width, height, corner.x, first_row, corner.x + width, last_row, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    gl.bind(read_framebuffer, static_cast<GLuint>(previous_read));
    gl.remove(1, &reader);
    return readable;
}
