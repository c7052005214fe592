// What a frame does with the events waiting for the window.

#include "shell/window_events.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// A window whose event queue the test fills; like SFML's, a closed window has no events left to give.
struct QueuedWindow {
    std::deque<sf::Event::EventType> queue;
    bool open   = true;
    int closing = 0;  // calls of close()

    bool pollEvent(sf::Event& event) {  // NOLINT(readability-identifier-naming): SFML's own name
        if (!open || queue.empty()) {
            return false;
        }
        event.type = queue.front();
        queue.pop_front();
        return true;
    }
    void close() {
        ++closing;
        open = false;
    }
};

std::deque<sf::Event::EventType> moves_then(std::size_t moves, std::deque<sf::Event::EventType> tail) {
    std::deque<sf::Event::EventType> queue(moves, sf::Event::MouseMoved);
    queue.insert(queue.end(), tail.begin(), tail.end());
    return queue;
}

TEST(TakeWaitingEvents, ClosesOnACloseRequestWhereverItStandsInTheQueue) {
    struct Case {
        std::string name;
        std::deque<sf::Event::EventType> queue;
    };
    const Case cases[] = {
        {"alone", {sf::Event::Closed}},
        {"behind 1500 pointer moves", moves_then(1500, {sf::Event::Closed})},
        {"between key presses", {sf::Event::KeyPressed, sf::Event::Closed, sf::Event::KeyReleased}},
        {"twice", {sf::Event::Closed, sf::Event::MouseMoved, sf::Event::Closed}},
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
    window.queue = moves_then(1500, {sf::Event::KeyPressed, sf::Event::LostFocus, sf::Event::Resized});
    take_waiting_events(window);
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.closing, 0);
    EXPECT_TRUE(window.queue.empty());

    take_waiting_events(window);  // an empty queue: nothing to do
    EXPECT_TRUE(window.open);
}

}  // namespace
