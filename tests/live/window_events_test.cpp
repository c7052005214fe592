// What a frame does with the events waiting for the window.

#include "live/window_events.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

namespace {

using Kind = WindowEvent::Kind;

// A window whose event queue the test fills; like SFML's, a closed window has no events left to give.
struct QueuedWindow {
    std::deque<Kind> queue;
    bool open   = true;
    int closing = 0;  // calls of close()

    void close() {
        ++closing;
        open = false;
    }
};

// Found for QueuedWindow by take_waiting_events in place of the one that polls SFML.
std::optional<WindowEvent> next_event(QueuedWindow& window) {
    if (!window.open || window.queue.empty()) {
        return std::nullopt;
    }
    WindowEvent event;
    event.kind = window.queue.front();
    window.queue.pop_front();
    return event;
}

std::deque<Kind> moves_then(std::size_t moves, std::deque<Kind> tail) {
    std::deque<Kind> queue(moves, Kind::other);  // pointer moves, as the show sees them
    queue.insert(queue.end(), tail.begin(), tail.end());
    return queue;
}

TEST(TakeWaitingEvents, ClosesOnACloseRequestWhereverItStandsInTheQueue) {
    struct Case {
        std::string name;
        std::deque<Kind> queue;
    };
    const Case cases[] = {
        {"alone", {Kind::closed}},
        {"behind 1500 pointer moves", moves_then(1500, {Kind::closed})},
        {"between key presses", {Kind::key_pressed, Kind::closed, Kind::other}},
        {"twice", {Kind::closed, Kind::other, Kind::closed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueuedWindow window;
        window.queue = c.queue;
        take_waiting_events(window);
        EXPECT_FALSE(window.open);
        EXPECT_EQ(window.closing, 1);
    }
}

TEST(TakeWaitingEvents, DropsEveryOtherEventInOneFrame) {
    QueuedWindow window;
    window.queue = moves_then(1500, {Kind::key_pressed, Kind::other, Kind::resized});
    take_waiting_events(window);
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.closing, 0);
    EXPECT_TRUE(window.queue.empty());

    take_waiting_events(window);  // an empty queue: nothing to do
    EXPECT_TRUE(window.open);
}

}  // namespace
