#pragma once

// Work shared out over threads whose results the calling thread takes one by one, in order: the catalogue's
// pictures are decoded on every core, and handed to the renderer, which only the calling thread may use, in the
// catalogue's order.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// Makes results 0 to count - 1 with make(i) on `threads` threads in all, the calling one among them, and hands each
// to use(i, result) on the calling thread in order of i, as soon as it and every result before it have been handed
// over. While the next result in order is still being made elsewhere, the calling thread makes a later one. At most
// `ahead` results (taken as 1 when 0) are being made or wait to be handed over at any time, besides the one being
// used, which is dropped before the next is handed over: that bounds the memory they hold.
//
// When use returns false, nothing more is handed over: the threads finish what they are making, the results made
// and not handed over are dropped, and it returns false once every thread it started has ended; it returns true
// when every result was used. make must not throw; it runs on any of the threads, several at once. Should a thread
// not start, the others make its share.
template <typename Result, typename Make, typename Use>
bool make_in_order(std::size_t count, unsigned threads, std::size_t ahead, Make make, Use use) {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Result>> made(count);  // results made and not yet handed over
    std::size_t next_to_make = 0;                    // the first result no thread has taken up
    std::size_t next_to_use  = 0;                    // the first result not yet handed over
    bool stopping            = false;
    ahead                    = std::max<std::size_t>(ahead, 1);

    // With the lock held: the result to make next, or none when none may be started now.
    const auto take_up = [&]() -> std::optional<std::size_t> {
        if (stopping || next_to_make == count || next_to_make - next_to_use >= ahead) {
            return std::nullopt;
        }
        return next_to_make++;
    };
    // Called with the lock held; makes result i without it.
    const auto make_one = [&](std::unique_lock<std::mutex>& lock, std::size_t i) {
        lock.unlock();
        Result result = make(i);
        lock.lock();
        made[i].emplace(std::move(result));
        changed.notify_all();
    };

    std::vector<std::thread> helpers;
    // Stops the helpers and waits for them, however this returns.
    struct Helpers {
        std::vector<std::thread>& threads;
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stopping;
        ~Helpers() {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                stopping = true;
            }
            changed.notify_all();
            for (std::thread& thread : threads) {
                thread.join();
            }
        }
    } const joined{helpers, mutex, changed, stopping};
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back([&] {
                std::unique_lock<std::mutex> lock(mutex);
                for (;;) {
                    if (const std::optional<std::size_t> i = take_up()) {
                        make_one(lock, *i);
                    } else if (stopping || next_to_make == count) {
                        return;
                    } else {
                        changed.wait(lock);
                    }
                }
            });
        } catch (const std::system_error&) {
            break;
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        std::unique_lock<std::mutex> lock(mutex);
        while (!made[i]) {
            if (const std::optional<std::size_t> later = take_up()) {
                make_one(lock, *later);
            } else {
                changed.wait(lock);
            }
        }
        Result result = std::move(*made[i]);
        made[i].reset();
        next_to_use = i + 1;
        lock.unlock();
        changed.notify_all();
        if (!use(i, result)) {
            return false;
        }
    }
    return true;
}
