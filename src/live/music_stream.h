#pragma once

#include <AL/alext.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "live/show_clock.h"
#include "live/sound_device.h"
#include "live/stream_queue.h"

constexpr std::size_t stream_buffer_count = 4;     // buffers queued on the music's source
constexpr double stream_buffer_seconds    = 0.25;  // sound in each: a second queued in all
constexpr double stream_refill_seconds    = 0.01;  // between the worker's looks at the queue

// The music, decoded from its file a quarter of a second at a time into a few buffers queued on one source. A
// worker thread of its own decodes and queues, so a frame never waits on the decoder, not even for a seek, which
// takes the decoder some tens of ms: the calls here change the source at once and leave the decoding to it. Made
// and used while a device's context is current.
class MusicStream {
public:
    // Opens `path` for decoding; the stream stands stopped at the start. Nothing plays when it does not open.
    explicit MusicStream(const char* path);
    ~MusicStream();
    MusicStream(const MusicStream&)            = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    void play();   // from where it stands
    void pause();  // holding its place
    void stop();   // back to the start
    // Places the music at `seconds` into it, playing or paused as it was; the offset reads the new place at once.
    void seek(double seconds);

    // Stopped also once the music has played to its end.
    PlayState state() const;
    // Seconds into the music the mixer has reached.
    double offset() const;
    // Where the music is while it plays: the offset and, where OpenAL Soft can say, how long the mixed sound still
    // takes to be heard. Nothing when the music is not playing.
    std::optional<MusicReading> reading() const;

private:
    void run();
    // Takes the played buffers off the source, starts it when it should play and has sound, and notes the end of
    // the music once all of it has played. With the lock held.
    void tend();
    // Takes every buffer off the source, which stands at its start. With the lock held.
    void flush();
    // Where the source is in the music, with the latency where it is known. With the lock held.
    MusicReading source_reading() const;

    sf::InputSoundFile file_;  // the worker's alone once it runs
    unsigned channels_          = 0;
    unsigned rate_              = 0;  // Hz
    ALenum format_              = 0;
    std::uint64_t total_frames_ = 0;
    std::uint64_t file_frame_   = 0;     // where the decoder stands, in frames
    std::vector<std::int16_t> decoded_;  // one buffer's worth of samples, sized once

    ALCdevice* device_ = nullptr;  // the one the context plays on
    ALuint source_     = 0;
    std::array<ALuint, stream_buffer_count> buffers_{};
    std::vector<ALuint> free_buffers_;             // those not queued
    LPALGETSOURCEDVSOFT get_source_dv_ = nullptr;  // the latency call, when OpenAL Soft has it

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    StreamQueue queue_;
    PlayState state_  = PlayState::stopped;
    bool ended_       = false;  // the decoder has given the last of the music to the queue
    unsigned placing_ = 0;      // counts seeks and stops: sound decoded from before one is not queued
    bool quit_        = false;
    std::thread worker_;
};
