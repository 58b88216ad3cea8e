#pragma once
// When the browser's copy of the data folder in IndexedDB is brought up to date. The page
// keeps the folder in memory (emscripten's IDBFS) and copies it out whole; one copy at a time
// may run, and a write during one asks for another after it.

#include <string>
#include <string_view>

#include "platform/runtime/FrameDue.h"

namespace Platform {

class WebStorageSync {
public:
    explicit WebStorageSync(std::string folder);
    const std::string& Folder() const { return folder_; }

    // How the folder's read back from IndexedDB at start went. After a failed read nothing is
    // ever copied out that run: the folder in memory is then empty, and copying it out would
    // delete the player's files there.
    void Loaded(bool ok);
    bool Enabled() const { return enabled_; }

    // A file was put in place; true when it is in the folder, so that a copy is due.
    bool NoteWritten(std::string_view path);
    // Whether a copy should start at `now` (real seconds): something changed, none runs, and
    // a failed one has waited its turn.
    bool ShouldStart(double now) const;
    void Started(double now);
    // A failed copy keeps the changes waiting; it is tried again after a wait that doubles
    // with each failure in a row, up to MaxRetrySeconds.
    void Finished(bool ok);

    // Changes that are not in IndexedDB yet.
    bool Pending() const { return enabled_ && dirty_; }
    bool Running() const { return running_; }
    int FailuresInARow() const { return failures_; }
    // When ShouldStart next turns true, on the real clock ShouldStart is given.
    FrameDue NextDue() const;

    static constexpr double FirstRetrySeconds = 1;
    static constexpr double MaxRetrySeconds = 60;

private:
    std::string folder_;
    bool enabled_ = false;
    bool dirty_ = false;
    bool running_ = false;
    int failures_ = 0;
    double startedAt_ = 0;
    double retryAt_ = 0;
};

} // namespace Platform
