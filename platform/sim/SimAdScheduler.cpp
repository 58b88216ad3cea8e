/*
 * Keeps timed callbacks in one list and fires them in due order as the clock advances, on its own
 * thread or, without one, inside Advance. With a thread, Advance raises requested_ and sleeps
 * until Run has raised finished_ to match. One mutex guards this state and is released while
 * callbacks run, so they may call At.
 */
#include "platform/sim/SimAdScheduler.h"

#include <algorithm>
#include <limits>

namespace Platform {

SimAdScheduler::SimAdScheduler(bool ownThread)
{
    pending_.reserve(64);
    firing_.reserve(64);
    if (ownThread) thread_ = std::thread([this] { Run(); });
}

SimAdScheduler::~SimAdScheduler()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SimAdScheduler::At(double due, std::function<void()> fire)
{
    std::lock_guard lock(mutex_);
    pending_.push_back({due, nextOrder_++, std::move(fire)});
}

void SimAdScheduler::Advance(double now)
{
    std::unique_lock lock(mutex_);
    // The clock never runs backwards: an earlier time leaves it where it was.
    now_ = std::max(now_, now);
    if (!thread_.joinable()) {
        FireDue(lock);
        return;
    }
    uint64_t ticket = ++requested_;
    wake_.notify_all();
    done_.wait(lock, [&] { return finished_ >= ticket; });
}

double SimAdScheduler::Now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

size_t SimAdScheduler::PendingCount() const
{
    std::lock_guard lock(mutex_);
    return pending_.size();
}

double SimAdScheduler::NextDue() const
{
    std::lock_guard lock(mutex_);
    double earliest = std::numeric_limits<double>::infinity();
    for (const Work& w : pending_) earliest = std::min(earliest, w.due);
    return earliest;
}

void SimAdScheduler::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || requested_ > finished_; });
        // Stopping wins over a waiting request: work still pending then is discarded unfired.
        if (stop_) return;
        uint64_t ticket = requested_;
        FireDue(lock);
        finished_ = ticket;
        done_.notify_all();
    }
}

void SimAdScheduler::FireDue(std::unique_lock<std::mutex>& lock)
{
    // Work fired now may schedule more that is already due: go round until none is.
    for (;;) {
        firing_.clear();
        for (auto& w : pending_)
            if (w.due <= now_) {
                firing_.push_back(std::move(w));
                // A moved-from function may still test as non-empty, so it is cleared for the
                // erase below to find it.
                w.fire = nullptr;
            }
        if (firing_.empty()) break;
        std::erase_if(pending_, [](const Work& w) { return !w.fire; });
        // Two works due at 2.0 with orders 7 and 9 fire 7 first.
        std::sort(firing_.begin(), firing_.end(),
                  [](const Work& a, const Work& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
        lock.unlock();
        for (auto& w : firing_) w.fire();
        firing_.clear(); // the work's captures die here, off the lock
        lock.lock();
    }
}

} // namespace Platform
