#pragma once
// The data folder of the browser build (settings, looks, permissions): kept in the page's
// memory and in IndexedDB (emscripten's IDBFS). libstorage.js mounts it and reads it back
// before main runs, so the game finds its files where the desktop does; from then on every
// durable write (platform/runtime/DurableFile.h) asks for a copy out, started at the end of
// the frame, and one when the page is hidden (a phone may end a hidden page without warning).
// One tab at a time saves, as one copy of the game at a time uses a data folder on the desktop:
// a second tab plays with its changes in memory.

#include <memory>
#include <string>

#include "platform/backends/web/WebStorageSync.h"
#include "platform/runtime/World.h"

namespace Platform {

class WebStorage : public FrameService {
public:
    // The folder that libstorage.js mounted, e.g. "/data".
    static std::string DataFolder();

    // Watches the durable writes and reports to `world`'s executor; add it as one of the
    // World's frame services. Logs a warning when the folder could not be read back: the
    // run then keeps its files in memory only.
    explicit WebStorage(World& world);
    ~WebStorage() override;
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

    void AtFrameEnd(World& world) override;
    FrameDue NextDue(const World& world) const override;

    const WebStorageSync& Sync() const { return state_->sync; }

private:
    struct State {
        World* world = nullptr;
        WebStorageSync sync;
        double now = 0; // the real clock at the last frame's end
        explicit State(std::string folder) : sync(std::move(folder)) {}
    };
    static void Start(const std::shared_ptr<State>& state, double now);
    static void OnHidden(void* self);
    static void OnSynced(void* ticket, int ok, const char* error);

    std::shared_ptr<State> state_;
};

} // namespace Platform
