#include "live/stream_queue.h"

void StreamQueue::restart(std::uint64_t frame) {
    front_ = frame;
    next_  = frame;
    frames_.clear();
}

void StreamQueue::queued(std::uint64_t frames) {
    frames_.push_back(frames);
    next_ += frames;
}

void StreamQueue::unqueued() {
    if (!frames_.empty()) {
        front_ += frames_.front();
        frames_.pop_front();
    }
}

void StreamQueue::played_out() {
    restart(next_);
}

double StreamQueue::position(double offset) const {
    // The frame count is exact up to 2^53 frames, and the offset within the queue is small, so the sum keeps the
    // source's own precision however far into the sound it is.
    return static_cast<double>(front_) / rate_ + offset;
}

double StreamQueue::queue_end() const {
    return static_cast<double>(next_) / rate_;
}
