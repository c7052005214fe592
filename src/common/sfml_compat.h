#pragma once

// What the show does with SFML's graphics and windows that SFML 2 (2.5, 2.6) and SFML 3 spell differently, in
// one place: everything else is written once against these functions and the parts of SFML that both share, and
// nothing else asks which SFML it is built with. The sound files' differences are in sfml_audio_compat.h, so that
// only what reads or writes sound links SFML's audio module.
//
// What differs, and what stands here for it:
// - SFML 3's events are variants and its pollEvent returns an optional: next_event gives the few the show reads.
// - Full screen is a window state in SFML 3, not a style: open_window takes our own WindowStyle.
// - SFML 3's sf::VideoMode and its rectangles hold vectors (size, position) where SFML 2's hold width, height,
//   left and top: video_mode, mode_size, rect_position and rect_size.
// - Textures, render textures and images are resized in SFML 3 where SFML 2 creates them: resize.
// - SFML 3's sf::Image reads and writes one pixel at a vector: pixel_at, set_pixel.
// - A text has its font from the start in SFML 3, and the arguments come in another order: make_text. A sprite
//   has its texture from the start: the show binds each to its texture when it is made. Both give theirs as a
//   reference where SFML 2 gives a pointer: texture_of, font_of.
// - Angles are sf::Angle in SFML 3, in radians, and degrees as float in SFML 2: the show keeps degrees, and
//   set_rotation_degrees gives SFML 3 the radians SFML 2 draws a turn at.
// - Fonts are opened in SFML 3 and loaded in SFML 2: open_font.
// - The icon is set from a size vector in SFML 3: set_window_icon_pixels.
// - A window's native handle has another name in SFML 3: native_handle.
// SFML 3 has no quads: the show draws triangles on both, which SFML 2 rasterizes as it did its quads.

#include <SFML/Config.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/System/Vector2.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <SFML/Window/Window.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/degrees.h"

#if SFML_VERSION_MAJOR >= 3
#define IGNITE_SFML_3 1
#else
#define IGNITE_SFML_3 0
#endif

// The events the show and its tools act on; every other kind is `other`, which they drop.
struct WindowEvent {
    enum class Kind { closed, resized, key_pressed, other };
    Kind kind             = Kind::other;
    sf::Keyboard::Key key = sf::Keyboard::Key::Unknown;  // of a key press
    bool shift            = false;                       // held with the key pressed
};

// The next event waiting for `window`, or none when none waits.
inline std::optional<WindowEvent> next_event(sf::Window& window) {
    WindowEvent seen;
#if IGNITE_SFML_3
    const std::optional<sf::Event> event = window.pollEvent();
    if (!event) {
        return std::nullopt;
    }
    if (event->is<sf::Event::Closed>()) {
        seen.kind = WindowEvent::Kind::closed;
    } else if (event->is<sf::Event::Resized>()) {
        seen.kind = WindowEvent::Kind::resized;
    } else if (const auto* key = event->getIf<sf::Event::KeyPressed>()) {
        seen.kind  = WindowEvent::Kind::key_pressed;
        seen.key   = key->code;
        seen.shift = key->shift;
    }
#else
    sf::Event event{};
    if (!window.pollEvent(event)) {
        return std::nullopt;
    }
    if (event.type == sf::Event::Closed) {
        seen.kind = WindowEvent::Kind::closed;
    } else if (event.type == sf::Event::Resized) {
        seen.kind = WindowEvent::Kind::resized;
    } else if (event.type == sf::Event::KeyPressed) {
        seen.kind  = WindowEvent::Kind::key_pressed;
        seen.key   = event.key.code;
        seen.shift = event.key.shift;
    }
#endif
    return seen;
}

enum class WindowStyle {
    full_screen,  // the whole screen, in the mode given
    framed,       // a window with the window manager's title bar and borders, that can be resized
    bare,         // a window without any decoration
};

// Opens (or opens again) `window` in `mode`.
inline void open_window(sf::RenderWindow& window, sf::VideoMode mode, const std::string& title, WindowStyle style,
                        const sf::ContextSettings& settings) {
#if IGNITE_SFML_3
    switch (style) {
        case WindowStyle::full_screen:
            window.create(mode, title, sf::State::Fullscreen, settings);
            return;
        case WindowStyle::framed:
            window.create(mode, title, sf::Style::Default, sf::State::Windowed, settings);
            return;
        case WindowStyle::bare:
            window.create(mode, title, sf::Style::None, sf::State::Windowed, settings);
            return;
    }
#else
    const std::uint32_t styles[] = {sf::Style::Fullscreen, sf::Style::Default, sf::Style::None};
    window.create(mode, title, styles[static_cast<int>(style)], settings);
#endif
}

inline sf::VideoMode video_mode(sf::Vector2u size, unsigned bits_per_pixel = 32) {
#if IGNITE_SFML_3
    return sf::VideoMode(size, bits_per_pixel);
#else
    return sf::VideoMode(size.x, size.y, bits_per_pixel);
#endif
}

inline sf::Vector2u mode_size(const sf::VideoMode& mode) {
#if IGNITE_SFML_3
    return mode.size;
#else
    return {mode.width, mode.height};
#endif
}

// The corner a rectangle starts at, and its width and height.
template <typename T>
sf::Vector2<T> rect_position(const sf::Rect<T>& rect) {
#if IGNITE_SFML_3
    return rect.position;
#else
    return {rect.left, rect.top};
#endif
}

template <typename T>
sf::Vector2<T> rect_size(const sf::Rect<T>& rect) {
#if IGNITE_SFML_3
    return rect.size;
#else
    return {rect.width, rect.height};
#endif
}

// Gives a texture, a render texture or an image its size; what they held before is gone. The two that ask the
// driver for memory say whether it gave it.
[[nodiscard]] inline bool resize(sf::Texture& texture, sf::Vector2u size) {
#if IGNITE_SFML_3
    return texture.resize(size);
#else
    return texture.create(size.x, size.y);
#endif
}

[[nodiscard]] inline bool resize(sf::RenderTexture& target, sf::Vector2u size) {
#if IGNITE_SFML_3
    return target.resize(size);
#else
    return target.create(size.x, size.y);
#endif
}

inline void resize(sf::Image& image, sf::Vector2u size, sf::Color colour = sf::Color::Black) {
#if IGNITE_SFML_3
    image.resize(size, colour);
#else
    image.create(size.x, size.y, colour);
#endif
}

// Four bytes a pixel, RGBA, top row first.
inline void resize(sf::Image& image, sf::Vector2u size, const std::uint8_t* pixels) {
#if IGNITE_SFML_3
    image.resize(size, pixels);
#else
    image.create(size.x, size.y, pixels);
#endif
}

inline sf::Color pixel_at(const sf::Image& image, unsigned x, unsigned y) {
#if IGNITE_SFML_3
    return image.getPixel({x, y});
#else
    return image.getPixel(x, y);
#endif
}

inline void set_pixel(sf::Image& image, unsigned x, unsigned y, sf::Color colour) {
#if IGNITE_SFML_3
    image.setPixel({x, y}, colour);
#else
    image.setPixel(x, y, colour);
#endif
}

// A text in `font`; SFML 3 has no text without a font.
inline sf::Text make_text(const sf::Font& font, const sf::String& string = {}, unsigned character_size = 30) {
#if IGNITE_SFML_3
    return sf::Text(font, string, character_size);
#else
    return sf::Text(string, font, character_size);
#endif
}

[[nodiscard]] inline bool open_font(sf::Font& font, const std::string& path) {
#if IGNITE_SFML_3
    return font.openFromFile(path);
#else
    return font.loadFromFile(path);
#endif
}

// The texture a sprite draws and the font a text is set in; SFML 3 gives a reference, as a sprite there always has
// a texture and a text its font, and SFML 2 a pointer that may be null.
inline const sf::Texture* texture_of(const sf::Sprite& sprite) {
#if IGNITE_SFML_3
    return &sprite.getTexture();
#else
    return sprite.getTexture();
#endif
}

inline const sf::Font* font_of(const sf::Text& text) {
#if IGNITE_SFML_3
    return &text.getFont();
#else
    return text.getFont();
#endif
}

// Where the glyph at `index` of a text starts, in the text's own units. SFML 3.1 marks findCharacterPos for
// replacement by its shaped glyphs but keeps it, and its answer is the same.
inline sf::Vector2f character_position(const sf::Text& text, std::size_t index) {
#if IGNITE_SFML_3
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return text.findCharacterPos(index);
#pragma GCC diagnostic pop
#else
    return text.findCharacterPos(index);
#endif
}

#if IGNITE_SFML_3
// SFML 3 keeps a rotation in radians, and its own sf::degrees rounds a turn to other radians than SFML 2's
// drawing does (4 degrees came back as 4.0000043): a bar turned 4 degrees then covers other edge pixels. The turn is
// given here in the radians SFML 2 draws it at, the wrapped degrees times 3.141592654f over 180, so that the same
// turn gives the same transform, and so the same pixels, on both.
inline constexpr float sfml2_pi = 3.141592654f;
#endif

// Rotations in degrees, as the show reckons them, of anything SFML turns: a drawable or a view.
template <typename Turned>
float rotation_degrees(const Turned& turned) {
#if IGNITE_SFML_3
    return turned.getRotation().asRadians() * 180.f / sfml2_pi;
#else
    return turned.getRotation();
#endif
}

template <typename Turned>
void set_rotation_degrees(Turned& turned, float degrees) {
#if IGNITE_SFML_3
    turned.setRotation(sf::radians(wrapped_degrees(degrees) * sfml2_pi / 180.f));
#else
    turned.setRotation(degrees);
#endif
}

// The window system's own handle of `window` (an X window).
inline sf::WindowHandle native_handle(const sf::Window& window) {
#if IGNITE_SFML_3
    return window.getNativeHandle();
#else
    return window.getSystemHandle();
#endif
}

// The window's icon, from RGBA pixels.
inline void set_window_icon_pixels(sf::Window& window, sf::Vector2u size, const std::uint8_t* pixels) {
#if IGNITE_SFML_3
    window.setIcon(size, pixels);
#else
    window.setIcon(size.x, size.y, pixels);
#endif
}

#undef IGNITE_SFML_3
