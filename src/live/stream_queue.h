#pragma once

#include <cstdint>
#include <deque>

// Where a streamed sound is, from the buffers queued on its source. OpenAL gives a streaming source's offset from
// the start of the buffers still queued on it; a played buffer taken off the queue moves that start on, and a seek
// starts an empty queue at a new place. Counted in frames (one sample of every channel), which are exact.
class StreamQueue {
public:
    explicit StreamQueue(unsigned rate) : rate_(rate) {}

    // Nothing queued, the next buffer starting `frame` frames into the sound: a seek, or the start.
    void restart(std::uint64_t frame);
    // A buffer of `frames` frames queued behind the others.
    void queued(std::uint64_t frames);
    // The oldest buffer, played, taken off the queue.
    void unqueued();
    // The source ran through all it had, which is taken off the queue.
    void played_out();

    std::size_t buffers() const { return frames_.size(); }
    // Where the next buffer to queue starts, in frames into the sound.
    std::uint64_t next_frame() const { return next_; }

    // Seconds into the sound at `offset` seconds into what is queued, as the source reports it.
    double position(double offset) const;
    // Seconds into the sound once everything queued has played.
    double queue_end() const;

private:
    unsigned rate_;                     // Hz
    std::uint64_t front_ = 0;           // frames into the sound where the oldest queued buffer starts
    std::uint64_t next_  = 0;           // frames into the sound where the queue ends
    std::deque<std::uint64_t> frames_;  // frames in each queued buffer, oldest first
};
