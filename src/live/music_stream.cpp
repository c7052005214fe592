#include "live/music_stream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

MusicStream::MusicStream(const char* path) : queue_(1) {
    if (file_.openFromFile(path)) {
        channels_ = file_.getChannelCount();
        rate_     = file_.getSampleRate();
        format_   = rate_ > 0 ? sample_format(channels_) : 0;
    }
    if (format_ != 0) {
        total_frames_ = file_.getSampleCount() / channels_;
        queue_        = StreamQueue(rate_);
        decoded_.resize(static_cast<std::size_t>(rate_ * stream_buffer_seconds) * channels_);
    }
    device_ = alcGetContextsDevice(alcGetCurrentContext());
    alGenSources(1, &source_);
    alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    free_buffers_.assign(buffers_.begin(), buffers_.end());
    if (alIsExtensionPresent("AL_SOFT_source_latency") == AL_TRUE) {
        get_source_dv_ = reinterpret_cast<LPALGETSOURCEDVSOFT>(alGetProcAddress("alGetSourcedvSOFT"));
    }
    worker_ = std::thread(&MusicStream::run, this);
}

MusicStream::~MusicStream() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    worker_.join();
    flush();
    alDeleteSources(1, &source_);
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

void MusicStream::play() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (format_ == 0) {
        return;
    }
    state_ = PlayState::playing;
    tend();
    wake_.notify_one();
}

void MusicStream::pause() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (state_ == PlayState::playing) {
        alSourcePause(source_);
        state_ = PlayState::paused;
    }
}

void MusicStream::stop() {
    const std::lock_guard<std::mutex> lock(mutex_);
    flush();
    queue_.restart(0);
    state_ = PlayState::stopped;
    ended_ = false;
    ++placing_;
}

void MusicStream::seek(double seconds) {
    const std::lock_guard<std::mutex> lock(mutex_);
    flush();
    const double frame = std::clamp(std::round(seconds * rate_), 0.0, static_cast<double>(total_frames_));
    queue_.restart(static_cast<std::uint64_t>(frame));
    ended_ = false;
    ++placing_;
    wake_.notify_one();
}

PlayState MusicStream::state() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

double MusicStream::offset() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return source_reading().offset;
}

std::optional<MusicReading> MusicStream::reading() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    // A device that went away stopped the source where it was, and that place is lost: the music is not followed
    // until the program has let the device go.
    if (state_ != PlayState::playing || !device_connected(device_)) {
        return std::nullopt;
    }
    return source_reading();
}

void MusicStream::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        tend();
        if (state_ == PlayState::stopped || ended_ || free_buffers_.empty()) {
            wake_.wait_for(lock, std::chrono::duration<double>(stream_refill_seconds));
            continue;
        }
        // Decoded without the lock, so that the frame thread's calls never wait on the decoder; what was decoded
        // for a place left meanwhile is dropped.
        const std::uint64_t from = queue_.next_frame();
        const unsigned placing   = placing_;
        lock.unlock();
        std::uint64_t samples = 0;
        if (from < total_frames_) {
            if (file_frame_ != from) {
                file_.seek(from * channels_);
            }
            samples = file_.read(decoded_.data(), decoded_.size());
        }
        file_frame_ = from + samples / channels_;
        lock.lock();
        if (placing != placing_) {
            continue;
        }
        // A short read is the end of the music, or of as much of it as decodes.
        ended_ = samples < decoded_.size();
        if (samples >= channels_) {
            const ALuint buffer = free_buffers_.back();
            free_buffers_.pop_back();
            alBufferData(buffer, format_, decoded_.data(), static_cast<ALsizei>(samples * sizeof(std::int16_t)),
                         static_cast<ALsizei>(rate_));
            alSourceQueueBuffers(source_, 1, &buffer);
            queue_.queued(samples / channels_);
        }
    }
}

void MusicStream::tend() {
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED && !device_connected(device_)) {
        return;  // stopped by a device that has gone, not run dry: nothing more plays on it
    }
    if (state == AL_STOPPED) {
        // It ran dry, for a moment or at the end. A stopped source counts its whole queue as played, and would
        // play it all again if started, so the queue is taken off and refilled from where the sound got to.
        queue_.played_out();
        flush();
        state = AL_INITIAL;
    } else {
        ALint played = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
        for (; played > 0; --played) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            free_buffers_.push_back(buffer);
            queue_.unqueued();
        }
    }
    if (state_ != PlayState::playing || state == AL_PLAYING) {
        return;
    }
    if (queue_.buffers() > 0) {
        alSourcePlay(source_);
    } else if (ended_) {
        state_ = PlayState::stopped;
        queue_.restart(0);
        ended_ = false;
        ++placing_;
    }
}

void MusicStream::flush() {
    alSourceRewind(source_);
    alSourcei(source_, AL_BUFFER, 0);
    free_buffers_.assign(buffers_.begin(), buffers_.end());
}

MusicReading MusicStream::source_reading() const {
    double in_queue = 0;
    double latency  = 0;
    if (get_source_dv_ != nullptr) {
        // The offset with the latency beside it, read together: the latency is what the device still holds of
        // the sound mixed so far.
        ALdouble offset_latency[2] = {0, 0};
        get_source_dv_(source_, AL_SEC_OFFSET_LATENCY_SOFT, offset_latency);
        in_queue = offset_latency[0];
        latency  = offset_latency[1];
    } else {
        ALfloat seconds = 0;
        alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
        in_queue = seconds;
    }
    // Read after the offset: a source that stopped in between has played all it had, which is further on.
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return MusicReading{state == AL_STOPPED ? queue_.queue_end() : queue_.position(in_queue), latency};
}
