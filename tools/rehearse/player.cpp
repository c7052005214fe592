#include "player.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "common/sfml_compat.h"
#include "common/sfml_messages_held.h"
#include "cue_list.h"
#include "live/show_sound.h"
#include "overlay.h"
#include "rehearsal.h"
#include "show/screen_fit.h"
#include "show/steady_run.h"
#include "show/stop_signals.h"

const char* const rehearsal_title = "Ignite Vovev rehearsal";

namespace {

// The show's letterbox for the window's current size. The view is first made the plain one of that size, so a
// window that has come to exactly 1920 x 1080 draws the show pixel for pixel again.
void letterbox(sf::RenderWindow& window) {
    const sf::Vector2u size = window.getSize();
    window.setView(sf::View(sf::FloatRect({0, 0}, {static_cast<float>(size.x), static_cast<float>(size.y)})));
    fit_show_to(window);
}

class Rehearsal {
public:
    Rehearsal(sf::RenderWindow& window, ShowResources& show, const RehearsalOptions& options)
        : window_(window),
          sound_(open_show_sound(show.sound)),
          options_(options),
          live_(show_assets(show)),
          still_(show_assets(show)),
          lengths_{show.sound.music_seconds, show.sound.cq_seconds},
          head_(start_playhead(options.from, options.to, options.loop, options.paused)),
          windowed_size_(options.fullscreen ? sf::Vector2u(rehearsal_width, rehearsal_height) : window.getSize()),
          overlay_text_(make_text(show.show_font)) {
        live_.flashing  = options.flashing;
        still_.flashing = options.flashing;
        live_.play_cq   = [this] {  // still_, for a paused frame, starts nothing
            if (sound_) {
                  sound_->cq.play();
            }
        };
    }

    void run() {
        follow(Move::seeked);
        pending_report_ = "start";
        while (window_.isOpen() && caught_stop_signal() == 0) {
            while (const std::optional<WindowEvent> event = next_event(window_)) {
                handle(*event);
            }
            if (!window_.isOpen()) {
                break;
            }
            const Move move = advance(head_, playhead_step());
            follow(move);
            if (move == Move::seeked) {
                pending_report_ = "wrap";
            }
            if (!pending_report_.empty()) {
                report();
            }
            draw_frame();
            frame_times_.add(static_cast<float>(frame_timer_.restart().asMicroseconds()) / 1000.0f);
        }
        sound_.reset();
    }

private:
    void handle(const WindowEvent& event) {
        if (event.kind == WindowEvent::Kind::closed) {
            window_.close();
        } else if (event.kind == WindowEvent::Kind::resized) {
            letterbox(window_);
        } else if (event.kind == WindowEvent::Kind::key_pressed) {
            handle_key(event);
        }
    }

    void handle_key(const WindowEvent& key) {
        // The playhead first catches up with the music, which has gone on playing since the frame on screen was
        // timed: a pause then holds the picture and the music at the same moment, and a jump counts from it.
        follow(advance(head_, playhead_step()));
        const double jump = key.shift ? short_jump_seconds : long_jump_seconds;
        switch (key.key) {
            case sf::Keyboard::Key::Escape:
                window_.close();
                return;
            case sf::Keyboard::Key::Space: {
                const Move move = toggle_pause(head_);
                set_sounds_paused(head_.paused);
                follow(move);
                break;
            }
            case sf::Keyboard::Key::Left:
                follow(seek(head_, head_.time - jump));
                break;
            case sf::Keyboard::Key::Right:
                follow(seek(head_, head_.time + jump));
                break;
            case sf::Keyboard::Key::Comma:
                follow(step_frames(head_, -1));
                break;
            case sf::Keyboard::Key::Period:
                follow(step_frames(head_, 1));
                break;
            case sf::Keyboard::Key::Home:
                follow(seek(head_, head_.start));
                break;
            case sf::Keyboard::Key::LBracket:
                set_loop_start(head_);
                break;
            case sf::Keyboard::Key::RBracket:
                set_loop_end(head_);
                break;
            case sf::Keyboard::Key::L:
                head_.loop.on = !head_.loop.on;
                break;
            case sf::Keyboard::Key::F:
                switch_fullscreen();
                break;
            case sf::Keyboard::Key::O:
                overlay_on_ = !overlay_on_;
                break;
            default:
                return;
        }
        pending_report_ = "key";
    }

    // How far a playing playhead moves on now, in seconds: with the music while the music plays, so that the
    // picture keeps to what is heard, and by the wall clock when there is no music to follow.
    double playhead_step() {
        const double wall = playhead_clock_.restart().asSeconds();
        if (head_.paused || !sound_ || sound_->music.state() != PlayState::playing) {
            return wall;
        }
        const std::optional<double> music_at =
            music_follower_.position(sound_->music.offset(), steady_clock_.getElapsedTime().asSeconds());
        return music_at ? std::max(0.0, *music_at - head_.time) : 0.0;
    }

    // The music has just been placed or resumed: the playhead waits for it to move.
    void music_moved() {
        if (sound_) {
            music_follower_.place(sound_->music.offset());
        }
    }

    // Brings the show state and both sounds to the playhead after it moved.
    void follow(Move move) {
        if (move == Move::stopped) {
            set_sounds_paused(true);
            pending_report_ = "stop";
            return;
        }
        if (move != Move::seeked) {
            return;
        }
        const SeekState state = seek_state(head_.time, lengths_);
        show_state_           = state.show;
        if (sound_) {
            place_sound(sound_->music, state.music_at);
            place_sound(sound_->cq, state.cq_offset);
        }
        music_moved();
        playhead_clock_.restart();
    }

    // Starts a sound at `offset` seconds, paused if the playhead is, or stops it when it is not sounding then.
    template <typename Sound>
    void place_sound(Sound& sound, const std::optional<double>& offset) {
        if (!offset) {
            sound.stop();
            return;
        }
        if (sound.state() == PlayState::stopped) {
            sound.play();
        }
        // Paused before the move, so that a paused playhead's sound waits at its new place without a sound.
        if (head_.paused) {
            sound.pause();
        }
        sound.seek(*offset);
    }

    void set_sounds_paused(bool paused) {
        if (sound_) {
            set_paused(sound_->music, paused);
            set_paused(sound_->cq, paused);
        }
        music_moved();
        playhead_clock_.restart();
    }

    // Pauses a playing sound, or resumes a paused one; a stopped sound stays as it is.
    template <typename Sound>
    static void set_paused(Sound& sound, bool paused) {
        if (paused && sound.state() == PlayState::playing) {
            sound.pause();
        } else if (!paused && sound.state() == PlayState::paused) {
            sound.play();
        }
    }

    void switch_fullscreen() {
        const bool fullscreen = !fullscreen_;
        if (!fullscreen_) {
            windowed_size_ = window_.getSize();
        }
        if (open_rehearsal_window(window_, fullscreen, windowed_size_)) {
            fullscreen_ = fullscreen;
        } else {
            open_rehearsal_window(window_, fullscreen_, windowed_size_);
        }
    }

    void draw_frame() {
        const float show_time = frame_show_time(head_.time);
        if (head_.paused) {
            // The paused frame is drawn again and again from the same state, so the spin angle stays put.
            ShowState frame_state = show_state_;
            draw_show_frame(window_, still_, frame_state, show_time);
        } else {
            draw_show_frame(window_, live_, show_state_, show_time);
        }
        if (overlay_on_) {
            const sf::View show_view = window_.getView();
            const sf::Vector2u size  = window_.getSize();
            window_.setView(sf::View(sf::FloatRect({0, 0}, {static_cast<float>(size.x), static_cast<float>(size.y)})));
            draw_overlay(window_, overlay_text_, reading(show_time), frame_times_);
            window_.setView(show_view);
        }
        window_.display();
    }

    OverlayReading reading(float show_time) const {
        OverlayReading reading{head_, std::nullopt, std::nullopt, cues_drawing_at(show_time)};
        if (sound_ && sound_->music.state() != PlayState::stopped) {
            reading.music_at = sound_->music.offset();
        }
        if (sound_ && sound_->cq.state() != PlayState::stopped) {
            reading.cq_offset = sound_->cq.offset();
        }
        return reading;
    }

    // One line of state on standard output: what prompted it, then the playhead and both sounds.
    void report() {
        if (options_.report) {
            const OverlayReading now = reading(frame_show_time(head_.time));
            std::printf("%s time=%.3f frame=%ld paused=%d loop=%s %.3f-%.3f music=%.3f cq=%.3f\n",
                        pending_report_.c_str(), head_.time, nearest_frame(head_.time), head_.paused ? 1 : 0,
                        head_.loop.on ? "on" : "off", head_.loop.from, head_.loop.to,
                        now.music_at ? *now.music_at : -1.0, now.cq_offset ? *now.cq_offset : -1.0);
            std::fflush(stdout);
        }
        pending_report_.clear();
    }

    sf::RenderWindow& window_;
    std::unique_ptr<ShowSound> sound_;  // the music and the radio call on a device of the rehearsal's; none without
    RehearsalOptions options_;
    ShowAssets live_;   // starts the radio call, as the live show does
    ShowAssets still_;  // for a paused frame drawn again
    SoundLengths lengths_;
    Playhead head_;
    ShowState show_state_;
    bool fullscreen_ = options_.fullscreen;
    sf::Vector2u windowed_size_;
    bool overlay_on_ = false;
    sf::Text overlay_text_;
    FrameTimes frame_times_;
    MusicFollower music_follower_;
    sf::Clock steady_clock_;    // the follower's clock
    sf::Clock playhead_clock_;  // real time since the playhead was last brought up to date
    sf::Clock frame_timer_;     // real time since the last frame was presented
    std::string pending_report_;
};

}  // namespace

bool open_rehearsal_window(sf::RenderWindow& window, bool fullscreen, sf::Vector2u size) {
    // SFML's word that a virtual display cannot keep frames in step with it is not said: the frame limit makes
    // up for it.
    const SfmlMessagesHeld held;
    const sf::ContextSettings context;  // the show's own settings, which are SFML's defaults
    if (fullscreen) {
        open_window(window, sf::VideoMode::getDesktopMode(), rehearsal_title, WindowStyle::full_screen, context);
    } else {
        open_window(window, video_mode(size), rehearsal_title, WindowStyle::framed, context);
        // Centred on the desktop: left to itself, SFML may place the window partly off a screen with no window
        // manager, such as a virtual display.
        const sf::Vector2u desktop = mode_size(sf::VideoMode::getDesktopMode());
        window.setPosition({std::max(0, (static_cast<int>(desktop.x) - static_cast<int>(size.x)) / 2),
                            std::max(0, (static_cast<int>(desktop.y) - static_cast<int>(size.y)) / 2)});
    }
    if (!window.isOpen() || !window.setActive(true)) {
        return false;
    }
    window.setVerticalSyncEnabled(true);
    window.setFramerateLimit(steady_fps);
    letterbox(window);
    return true;
}

void run_rehearsal(sf::RenderWindow& window, ShowResources& show, const RehearsalOptions& options) {
    Rehearsal(window, show, options).run();
}
