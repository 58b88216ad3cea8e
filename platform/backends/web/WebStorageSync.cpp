#include "platform/backends/web/WebStorageSync.h"

#include <algorithm>

namespace Platform {

WebStorageSync::WebStorageSync(std::string folder) : folder_(std::move(folder))
{
    while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

void WebStorageSync::Loaded(bool ok) { enabled_ = ok; }

bool WebStorageSync::NoteWritten(std::string_view path)
{
    if (path.substr(0, folder_.size()) != folder_) return false;
    // "/data2/x" is not in "/data".
    if (path.size() > folder_.size() && path[folder_.size()] != '/' && folder_ != "/") return false;
    dirty_ = true;
    return true;
}

bool WebStorageSync::ShouldStart(double now) const { return Pending() && !running_ && now >= retryAt_; }

void WebStorageSync::Started(double now)
{
    running_ = true;
    startedAt_ = now;
    // What is written from here on needs a copy of its own.
    dirty_ = false;
}

void WebStorageSync::Finished(bool ok)
{
    running_ = false;
    if (ok) {
        failures_ = 0;
        retryAt_ = 0;
        return;
    }
    dirty_ = true;
    double wait = FirstRetrySeconds;
    for (int i = 0; i < failures_ && wait < MaxRetrySeconds; ++i) wait *= 2;
    ++failures_;
    retryAt_ = startedAt_ + std::min(wait, MaxRetrySeconds);
}

FrameDue WebStorageSync::NextDue() const
{
    // A running copy's end is reported through the executor, which wakes the loop itself.
    if (!Pending() || running_) return FrameDue::Never();
    return retryAt_ > 0 ? FrameDue::AtRealTime(retryAt_) : FrameDue::Now();
}

} // namespace Platform
