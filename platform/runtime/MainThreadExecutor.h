#pragma once
// Hands work from any thread to the frame thread. The frame loop drains the queue once a
// frame at one fixed point; work posted while draining waits for the next frame, and work
// whose owner has been destroyed by then is dropped. Every piece of work runs at most once,
// also when an earlier one throws.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runtime/Object.h"

namespace Platform {

class MainThreadExecutor {
public:
    // The thread that makes the executor is its frame thread.
    MainThreadExecutor();

    // Thread-safe.
    void Post(std::function<void()> work);
    void Post(Ref<Object> owner, std::function<void()> work);

    // Frame thread only. Runs what was posted before the call; returns how many ran. Work
    // that throws is logged as an exception and the rest still runs. A Drain from posted work
    // or from another thread is refused with an error and runs nothing.
    size_t Drain();
    size_t Pending() const;
    // Called on the posting thread after each Post, under the queue's lock: a frame loop that
    // sleeps while nothing is due wakes for the work. Frame thread; none to unset.
    void SetWake(std::function<void()> wake);

private:
    struct Work {
        Ref<Object> owner;
        bool hasOwner = false;
        std::function<void()> run;
    };
    mutable std::mutex mutex_;
    std::vector<Work> queue_;
    std::function<void()> wake_;
    std::vector<Work> draining_; // reused between drains to avoid reallocating
    bool drainingActive_ = false;
    std::thread::id frameThread_;
};

} // namespace Platform
