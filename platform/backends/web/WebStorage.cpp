/*
 * Joins the decisions of WebStorageSync to the page's asynchronous copying. Durable writes mark
 * the folder as changed, and a frame's end or the page's hiding starts a copy if one is due. The
 * page answers through OnSynced, which posts the result to the World's executor, where it settles
 * the sync state. Callbacks that may come late hold that state weakly.
 */
#include "platform/backends/web/WebStorage.h"

#include <cstdlib>
#include <limits>

#include "platform/runtime/DurableFile.h"
#include "platform/runtime/Log.h"

extern "C" {
char* dressup_storage_folder();
// 1 read back, 0 not (`error` says why), 2 read back but another tab of the game has it.
int dressup_storage_loaded(char* error, int errorSize);
void dressup_storage_sync(void* ticket, void (*done)(void*, int, const char*));
void dressup_storage_on_hidden(void* self, void (*hidden)(void*));
}

namespace Platform {

namespace {
// A copy on its way holds its State weakly: the World may be gone when it ends.
struct Ticket {
    std::weak_ptr<void> state;
};
} // namespace

std::string WebStorage::DataFolder()
{
    char* folder = dressup_storage_folder();
    std::string copy = folder ? folder : "";
    std::free(folder);
    return copy;
}

WebStorage::WebStorage(World& world) : state_(std::make_shared<State>(DataFolder()))
{
    state_->world = &world;
    char error[256] = {};
    int loaded = dressup_storage_loaded(error, int(sizeof error));
    // Only 1 enables saving. Otherwise Pending stays false, so neither a frame's end nor hiding
    // the page starts a copy.
    state_->sync.Loaded(loaded == 1);
    if (loaded == 2)
        Log::Warning("the game is open in another tab, which saves the settings and looks; this tab keeps its changes until it closes");
    else if (loaded != 1)
        Log::Warning("cannot read the saved data from the browser's storage (" + std::string(error) +
                     "); this visit keeps settings and looks until the page closes, and leaves the saved ones alone");
    std::weak_ptr<State> weak = state_;
    SetDurableWriteObserver([weak](const std::string& path) {
        if (auto state = weak.lock()) state->sync.NoteWritten(path);
    });
    dressup_storage_on_hidden(this, &WebStorage::OnHidden);
}

WebStorage::~WebStorage()
{
    // The page was given a bare `this`, so it has to forget it before the object goes.
    SetDurableWriteObserver(nullptr);
    dressup_storage_on_hidden(nullptr, nullptr);
}

void WebStorage::Start(const std::shared_ptr<State>& state, double now)
{
    // Before the page is called: a write made while the copy runs then marks the folder as changed
    // again.
    state->sync.Started(now);
    // The page carries the ticket as a bare pointer and OnSynced deletes it, so each ticket must
    // be answered exactly once.
    auto* ticket = new Ticket{std::static_pointer_cast<void>(state)};
    dressup_storage_sync(ticket, &WebStorage::OnSynced);
}

void WebStorage::AtFrameEnd(World& world)
{
    state_->now = world.time.realtimeSinceStartup;
    if (state_->sync.ShouldStart(state_->now)) Start(state_, state_->now);
}

FrameDue WebStorage::NextDue(const World&) const { return state_->sync.NextDue(); }

void WebStorage::OnHidden(void* self)
{
    // No frame may come again: copy out now, whatever a failure's wait says.
    auto* storage = static_cast<WebStorage*>(self);
    // Infinity passes any retry time, but a running copy or a folder without changes still stops
    // it. Start gets the last frame's clock instead, since a retry time reckoned from infinity
    // would never come.
    if (storage->state_->sync.ShouldStart(std::numeric_limits<double>::infinity())) Start(storage->state_, storage->state_->now);
}

void WebStorage::OnSynced(void* ticketPointer, int ok, const char* error)
{
    std::unique_ptr<Ticket> ticket(static_cast<Ticket*>(ticketPointer));
    auto state = std::static_pointer_cast<State>(ticket->state.lock());
    if (!state) return;
    std::string why = error ? error : "";
    // Into the frame: the executor wakes a sleeping loop for the next copy.
    state->world->executor.Post([weak = std::weak_ptr<State>(state), ok, why] {
        auto state = weak.lock();
        if (!state) return;
        // Both are read before Finished changes the count, so a row of failures warns once: 0 to 1
        // logs, 1 to 2 is silent.
        bool firstFailure = !ok && state->sync.FailuresInARow() == 0;
        bool recovered = ok && state->sync.FailuresInARow() > 0;
        state->sync.Finished(ok != 0);
        if (firstFailure)
            Log::Warning("cannot save to the browser's storage (" + why + "); trying again, the game keeps its data meanwhile");
        if (recovered) Log::Info("saved to the browser's storage again");
    });
}

} // namespace Platform
