#pragma once
// The screenshot package: capture the screen at the end of the frame and save it to the
// phone's gallery. Its manager component sits in the scene; the export result comes back
// later, through the package's two notifications, once per exported picture.

#include <functional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace Platform {

class World;

// The package's description of an exported picture.
struct ExportedResolution {
    int width = 0, height = 0;
    friend bool operator==(ExportedResolution, ExportedResolution) = default;
};

struct ExportResult {
    bool ok = false;
    ExportedResolution resolution;
    std::string file;  // where the picture went, when it did
    std::string error; // why not, when not
};

// The phone's gallery, behind the package.
class ScreenshotExport {
public:
    virtual ~ScreenshotExport() = default;
    // Captures `world`'s frame at its end, `scale` times the screen, and saves it. `done` runs
    // later on the frame thread (never inside this call).
    virtual void CaptureAndExport(World& world, float scale, std::function<void(const ExportResult&)> done) = 0;
};

class ScreenshotManager : public Behaviour {
    PLATFORM_COMPONENT(ScreenshotManager)
public:
    // The package's setting in the scene: the picture's size over the screen's.
    float captureScale = 1;

    // Captures and exports; one of the notifications follows.
    void Capture();

    // Raised on the frame thread with the World the picture came from; each World has its own.
    using Exported = Event<World&, ExportedResolution>;
    static Exported& onExportSuccess(World& world);
    static Exported& onExportFailure(World& world);
};

} // namespace Platform
