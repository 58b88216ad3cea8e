#pragma once
// The thread of an advertising stand-in. Results are scheduled at a time of the frame loop's
// real clock and fired on this thread; the frame loop advances the clock once a frame and
// waits until everything due has fired, so that a run repeats itself exactly although the
// reports come from another thread. Where there are no threads (the browser's page), what is
// due fires on the frame thread inside Advance instead, in the same order.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

class SimAdScheduler {
public:
    // Whether the build can start threads; without, the reports fire inside Advance.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool ThreadsAvailable = false;
#else
    static constexpr bool ThreadsAvailable = true;
#endif
    explicit SimAdScheduler(bool ownThread = ThreadsAvailable);
    ~SimAdScheduler();
    SimAdScheduler(const SimAdScheduler&) = delete;
    SimAdScheduler& operator=(const SimAdScheduler&) = delete;

    // Any thread. `fire` runs on the stand-in's thread once the clock reaches `due`, never
    // inside this call; work due at the same time fires in the order it was scheduled.
    void At(double due, std::function<void()> fire);
    // Frame thread: moves the clock to `now`, fires what is due and waits for it.
    void Advance(double now);
    // The clock as last advanced.
    double Now() const;
    // The thread reports fire on: the frame thread's when there is no thread of its own.
    std::thread::id ThreadId() const { return thread_.joinable() ? thread_.get_id() : frameThread_; }
    size_t PendingCount() const;
    // The clock time of the earliest work not yet fired; infinity when there is none.
    double NextDue() const;

private:
    struct Work {
        double due;
        uint64_t order;
        std::function<void()> fire;
    };
    void Run();
    // Fires what is due, the lock held on entry and exit but not while work runs.
    void FireDue(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Work> pending_;
    std::vector<Work> firing_; // the thread's batch, kept to reuse its storage
    double now_ = 0;
    uint64_t nextOrder_ = 0;
    uint64_t requested_ = 0, finished_ = 0;
    bool stop_ = false;
    std::thread::id frameThread_ = std::this_thread::get_id();
    std::thread thread_;
};

} // namespace Platform
