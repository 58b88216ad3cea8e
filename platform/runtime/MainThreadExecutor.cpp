#include "platform/runtime/MainThreadExecutor.h"

#include <cassert>

namespace Platform {

void MainThreadExecutor::Post(std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    queue_.push_back({nullptr, false, std::move(work)});
}

void MainThreadExecutor::Post(Ref<Object> owner, std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    queue_.push_back({owner, true, std::move(work)});
}

size_t MainThreadExecutor::Drain()
{
    // Work that drains again would swap the list being walked.
    assert(!draining_active_ && "Drain called from posted work");
    draining_active_ = true;
    {
        std::lock_guard lock(mutex_);
        draining_.swap(queue_);
    }
    size_t ran = 0;
    for (Work& work : draining_) {
        // The owner is looked up here, on the frame thread, where objects die.
        if (work.hasOwner && !work.owner) continue;
        work.run();
        ++ran;
    }
    draining_.clear();
    draining_active_ = false;
    return ran;
}

size_t MainThreadExecutor::Pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace Platform
