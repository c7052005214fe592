/*
 * Checks StreamQueue, which turns a source's offset into its queued buffers into a position in the
 * sound. Each case replays restarts, queued and unqueued buffers and run-dry events on a fresh
 * queue. It then compares the position at the case's offset, where the queue ends, and how many
 * buffers remain. next_frame, taken as seconds, must equal the queue end.
 */
#include "live/stream_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned rate         = 44100;     // Hz
// 11025 frames, which is 0.25 s at 44100 Hz.
constexpr std::uint64_t quarter = rate / 4;  // frames in one of the music's buffers

enum class Op { restart, queue, unqueue, played_out };

struct Step {
    Op op;
    // Unused by unqueue and played_out, which leave it at 0.
    std::uint64_t frames;  // where a restart goes, or how long a queued buffer is
};

struct QueueCase {
    const char* name;
    std::vector<Step> steps;
    double offset;        // seconds into what is queued, as the source reports it
    double position;      // seconds into the sound there
    double queue_end;     // seconds into the sound where the queue ends
    std::size_t buffers;  // still queued
};

// For example, a restart at 1 s with two quarters queued ends the queue at 1.5 s. Taking one off
// moves the start to 1.25 s, so an offset of 0.1 gives 1.35. A short last buffer of 100 frames
// ends the queue at 11125 / 44100 s.
const QueueCase queue_cases[] = {
    {"at the start the offset is the position", {}, 0, 0, 0, 0},
    {"a seek reads its own place before anything is queued", {{Op::restart, 10 * rate}}, 0, 10, 10, 0},
    {"the offset runs on across queued buffers",
     {{Op::queue, quarter}, {Op::queue, quarter}, {Op::queue, quarter}},
     0.6,
     0.6,
     0.75,
     3},
    {"a played buffer taken off moves the start on by its length",
     {{Op::restart, rate}, {Op::queue, quarter}, {Op::queue, quarter}, {Op::unqueue, 0}},
     0.1,
     1.35,
     1.5,
     1},
    {"the last buffer of the music may be short",
     {{Op::queue, quarter}, {Op::queue, 100}, {Op::unqueue, 0}},
     0,
     0.25,
     (quarter + 100.0) / rate,
     1},
    {"a source that ran dry has played all it had, and the next buffer follows on",
     {{Op::restart, 2 * rate}, {Op::queue, quarter}, {Op::queue, quarter}, {Op::played_out, 0}},
     0,
     2.5,
     2.5,
     0},
    {"a seek drops what was queued", {{Op::queue, quarter}, {Op::queue, quarter}, {Op::restart, 3 * rate}}, 0, 3, 3, 0},
    {"a seek back after playing on",
     {{Op::restart, 100 * rate}, {Op::queue, quarter}, {Op::unqueue, 0}, {Op::restart, rate / 2}},
     0,
     0.5,
     0.5,
     0},
    {"taking off more than was queued leaves the place as it is",
     {{Op::restart, rate}, {Op::unqueue, 0}, {Op::queue, quarter}, {Op::unqueue, 0}, {Op::unqueue, 0}},
     0,
     1.25,
     1.25,
     0},
};

TEST(StreamQueue, PlacesTheSourceOffsetInTheSound) {
    for (const QueueCase& c : queue_cases) {
        // A new queue for each case keeps one case's steps from leaking into the next.
        StreamQueue queue(rate);
        for (const Step& step : c.steps) {
            switch (step.op) {
                case Op::restart:
                    queue.restart(step.frames);
                    break;
                case Op::queue:
                    queue.queued(step.frames);
                    break;
                case Op::unqueue:
                    queue.unqueued();
                    break;
                case Op::played_out:
                    queue.played_out();
                    break;
            }
        }
        EXPECT_NEAR(queue.position(c.offset), c.position, 1e-12) << c.name;
        EXPECT_NEAR(queue.queue_end(), c.queue_end, 1e-12) << c.name;
        EXPECT_EQ(queue.buffers(), c.buffers) << c.name;
        // next_frame counts frames, so three quarters give 33075 frames, which divided by the rate
        // is the 0.75 s queue end.
        EXPECT_NEAR(static_cast<double>(queue.next_frame()) / rate, c.queue_end, 1e-12) << c.name;
    }
}

}  // namespace
