#include "sprites/ordered_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Counts of the results: made in all, and held at once, from the start of their making until they are dropped.
struct Tally {
    std::atomic<int> alive{0};  // results made and not yet dropped
    std::atomic<int> held{0};   // results being made, and those made and not yet dropped
    std::atomic<int> most_held{0};
    std::atomic<int> started{0};
    std::atomic<int> finished{0};

    void start() {
        ++started;
        const int now = ++held;
        int most      = most_held.load();
        while (now > most && !most_held.compare_exchange_weak(most, now)) {
        }
    }
};

struct Counted {
    std::size_t index;
    Tally& tally;
    Counted(std::size_t index, Tally& tally) : index(index), tally(tally) { ++tally.alive; }
    Counted(const Counted&)            = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() {
        --tally.alive;
        --tally.held;
    }
};

using Result = std::unique_ptr<Counted>;  // move-only, as a decoded picture is

// Makes result i after a wait that differs from one result to the next, so that the threads finish out of order.
Result make_counted(std::size_t i, Tally& tally) {
    tally.start();
    std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 5 * 200));
    ++tally.finished;
    return std::make_unique<Counted>(i, tally);
}

struct OrderCase {
    unsigned threads;
    std::size_t ahead;
    std::size_t count;
};

TEST(OrderedWork, HandsEveryResultOverOnceInOrderOnTheCallingThreadWithinTheBound) {
    const OrderCase cases[] = {
        {1, 1, 10}, {2, 1, 10}, {2, 4, 30}, {3, 2, 30}, {4, 4, 3}, {2, 4, 0},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.ahead << " ahead, " << c.count << " results");
        Tally tally;
        std::vector<std::size_t> used;
        bool all_on_caller = true;
        const auto caller  = std::this_thread::get_id();
        const bool went_on = make_in_order<Result>(
            c.count, c.threads, c.ahead, [&](std::size_t i) { return make_counted(i, tally); },
            [&](std::size_t i, Result& result) {
                all_on_caller = all_on_caller && std::this_thread::get_id() == caller;
                EXPECT_EQ(result->index, i);
                used.push_back(i);
                return true;
            });
        EXPECT_TRUE(went_on);
        std::vector<std::size_t> in_order(c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            in_order[i] = i;
        }
        EXPECT_EQ(used, in_order);
        EXPECT_TRUE(all_on_caller);
        EXPECT_EQ(tally.started, static_cast<int>(c.count)) << "each result made once";
        // The one being used, and at most `ahead` more.
        EXPECT_LE(tally.most_held, static_cast<int>(c.ahead + 1));
        EXPECT_EQ(tally.alive, 0);
    }
}

// With two threads in all, two results made at the same moment mean that the calling thread makes them too. Each of
// the first two waits for the other to be under way; made one after the other, neither would see the other.
TEST(OrderedWork, TheCallingThreadMakesResultsBesideTheOtherThread) {
    std::mutex mutex;
    std::condition_variable arrived;
    int under_way = 0;
    std::vector<bool> met(2, false);
    make_in_order<bool>(
        2, 2, 2,
        [&](std::size_t) {
            std::unique_lock<std::mutex> lock(mutex);
            ++under_way;
            arrived.notify_all();
            return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return under_way == 2; });
        },
        [&](std::size_t i, bool& saw_the_other) {
            met[i] = saw_the_other;
            return true;
        });
    EXPECT_EQ(met, std::vector<bool>({true, true}));
}

// A false from use stops the work: nothing is handed over after it, no more results are started than the bound
// allows, and by the time it returns no thread is still making one and every result not handed over is gone.
TEST(OrderedWork, StopsWhenUseSaysSoWithNothingLeftRunningOrHeld) {
    for (const unsigned threads : {1U, 2U, 4U}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        Tally tally;
        constexpr std::size_t stop_at = 5;
        constexpr std::size_t ahead   = 3;
        std::vector<std::size_t> used;
        const bool went_on = make_in_order<Result>(
            100, threads, ahead, [&](std::size_t i) { return make_counted(i, tally); },
            [&](std::size_t i, Result&) {
                used.push_back(i);
                return i != stop_at;
            });
        EXPECT_FALSE(went_on);
        EXPECT_EQ(used, std::vector<std::size_t>({0, 1, 2, 3, 4, 5}));
        EXPECT_LE(tally.started, static_cast<int>(stop_at + 1 + ahead));
        EXPECT_EQ(tally.finished.load(), tally.started.load()) << "a result was still being made";
        EXPECT_EQ(tally.alive, 0) << "a result made and not handed over was kept";
    }
}

}  // namespace
