#pragma once
// The thread of an advertising stand-in. Results are scheduled at a time of the frame loop's
// real clock and fired on this thread; the frame loop advances the clock once a frame and
// waits until everything due has fired, so that a run repeats itself exactly although the
// reports come from another thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

class SimAdScheduler {
public:
    SimAdScheduler();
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
    std::thread::id ThreadId() const { return thread_.get_id(); }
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

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Work> pending_;
    std::vector<Work> firing_; // the thread's batch, kept to reuse its storage
    double now_ = 0;
    uint64_t nextOrder_ = 0;
    uint64_t requested_ = 0, finished_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace Platform
