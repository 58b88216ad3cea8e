#include "platform/runtime/MainThreadExecutor.h"

#include <exception>

#include "platform/runtime/Log.h"

namespace Platform {

MainThreadExecutor::MainThreadExecutor() : frameThread_(std::this_thread::get_id())
{
    // Room for a burst of reports, so that one arriving in a frame grows no list.
    queue_.reserve(32);
    draining_.reserve(32);
}

void MainThreadExecutor::Post(std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    queue_.push_back({nullptr, false, std::move(work)});
    if (wake_) wake_();
}

void MainThreadExecutor::Post(Ref<Object> owner, std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    queue_.push_back({owner, true, std::move(work)});
    if (wake_) wake_();
}

void MainThreadExecutor::SetWake(std::function<void()> wake)
{
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

size_t MainThreadExecutor::Drain()
{
    // Both would run work twice or walk a list that is swapped under them; refused in every
    // build, since a release build would otherwise go on with freed work.
    if (std::this_thread::get_id() != frameThread_) {
        Log::Error("MainThreadExecutor::Drain called off the frame thread; refused");
        return 0;
    }
    if (drainingActive_) {
        Log::Error("MainThreadExecutor::Drain called from posted work; refused");
        return 0;
    }
    drainingActive_ = true;
    {
        std::lock_guard lock(mutex_);
        draining_.swap(queue_);
    }
    size_t ran = 0;
    for (Work& work : draining_) {
        // The owner is looked up here, on the frame thread, where objects die.
        if (work.hasOwner && !work.owner) continue;
        // Taken out first, so that nothing can run it a second time.
        std::function<void()> run = std::move(work.run);
        work.run = nullptr;
        ++ran;
        try {
            run();
        } catch (const std::exception& e) {
            Log::Exception(std::string("posted work threw: ") + e.what());
        } catch (...) {
            Log::Exception("posted work threw something that is not a std::exception");
        }
    }
    draining_.clear();
    drainingActive_ = false;
    return ran;
}

size_t MainThreadExecutor::Pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace Platform
