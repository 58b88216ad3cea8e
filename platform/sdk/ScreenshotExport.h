#pragma once
// The screenshot package: capture the screen at the end of the frame and save it to the
// phone's gallery. Its manager component (platform/app/ScreenshotManager.h) sits in the scene.

#include <functional>
#include <string>

#include "platform/graphics/CaptureView.h"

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
    // Captures `world`'s frame at its end, `scale` times the screen, as `view` takes it, and
    // saves it. `done` runs later on the frame thread (never inside this call).
    virtual void CaptureAndExport(World& world, float scale, const CaptureView& view, std::function<void(const ExportResult&)> done) = 0;
};

} // namespace Platform
