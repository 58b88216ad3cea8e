#pragma once
// The screenshot package's component in the scene: captures the screen and saves it to the
// gallery of the app (AppServices::screenshots); the export result comes back later, through
// the package's two notifications, once per exported picture.

#include "platform/graphics/Camera.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/sdk/ScreenshotExport.h"

namespace Platform {

class ScreenshotManager : public Behaviour {
    PLATFORM_COMPONENT(ScreenshotManager)
public:
    // The package's setting in the scene: the picture's size over the screen's.
    float captureScale = 1;
    // The camera whose view alone is captured: the scene at the screen's size, without the UI
    // or the advertising over it. None: the whole screen as it shows.
    Ref<Camera> captureCamera;

    // Captures and exports; one of the notifications follows.
    void Capture();

    // Raised on the frame thread with the World the picture came from; each World has its own.
    using Exported = Event<World&, ExportedResolution>;
    static Exported& onExportSuccess(World& world);
    static Exported& onExportFailure(World& world);
};

} // namespace Platform
