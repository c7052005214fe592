/*
 * Tests show_has_ended with a fake window that counts its isOpen calls. The show ends from 172 s
 * on without asking the window, and runs on below that while the window stays open. It ends early
 * once the window is closed.
 */
#include "live/frame_loop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FakeWindow {
    bool open = true;
    int asked = 0;
    bool isOpen() {  // NOLINT(readability-identifier-naming): the window's own name in SFML
        ++asked;
        return open;
    }
};

TEST(FrameLoopEndTest, EndsAtTheEndTimeWithoutAskingTheWindow) {
    FakeWindow window;
    EXPECT_TRUE(show_has_ended(172.0f, window));
    EXPECT_TRUE(show_has_ended(200.0f, window));
    EXPECT_EQ(window.asked, 0);
}

TEST(FrameLoopEndTest, RunsOnBeforeTheEndTimeWhileTheWindowIsOpen) {
    FakeWindow window;
    // The largest float below 172 still runs, so 172 itself is the first time that ends the show.
    EXPECT_FALSE(show_has_ended(std::nextafter(172.0f, 0.0f), window));
    EXPECT_FALSE(show_has_ended(0.0f, window));
    EXPECT_EQ(window.asked, 2);
}

TEST(FrameLoopEndTest, EndsEarlyOnceTheWindowIsClosed) {
    FakeWindow window;
    window.open = false;
    EXPECT_TRUE(show_has_ended(50.0f, window));
    EXPECT_EQ(window.asked, 1);
}

}  // namespace
