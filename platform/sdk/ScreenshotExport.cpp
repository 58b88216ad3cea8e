/*
 * Turns a scene component's capture request into one of two static events carrying the world and
 * the picture's size. Capture first checks for a gallery and a usable camera, then hands the work
 * to the gallery.
 */
#include "platform/sdk/ScreenshotExport.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/app/AppServices.h"

namespace Platform {

Event<World&, ExportedResolution> ScreenshotManager::onExportSuccess;
Event<World&, ExportedResolution> ScreenshotManager::onExportFailure;

const ClassDescription& ScreenshotManager::Description()
{
    static const ClassDescription d{ClassBuilder<ScreenshotManager, Behaviour>("ScreenshotManager")
                                        .Field("captureScale", &ScreenshotManager::captureScale)
                                        .Field("captureCamera", &ScreenshotManager::captureCamera, CanBeNull)
                                        .Operation("Capture", &ScreenshotManager::Capture)};
    return d;
}

void ScreenshotManager::Capture()
{
    World& world = GetWorld();
    ScreenshotExport* gallery = world.app ? world.app->screenshots : nullptr;
    if (!gallery) {
        Log::Warning("cannot export the screenshot: this app has no gallery");
        // Posted rather than raised here, so listeners hear of a failure after Capture has
        // returned, as with a real export; the resolution is 0 by 0.
        world.executor.Post([&world] { onExportFailure.Raise(world, {}); });
        return;
    }
    // A camera that was never set passes; only one set and since gone fails.
    if (!captureCamera.IsUnset() && !captureCamera) {
        // The camera it was set to take is gone: no picture rather than one of something else.
        Log::Warning("cannot export the screenshot: the camera to capture is gone");
        world.executor.Post([&world] { onExportFailure.Raise(world, {}); });
        return;
    }
    // The callback holds the world, not this component, which may be destroyed before the result
    // comes.
    gallery->CaptureAndExport(world, captureScale, CaptureView{captureCamera}, [&world](const ExportResult& result) {
        if (result.ok)
            onExportSuccess.Raise(world, result.resolution);
        else
            onExportFailure.Raise(world, result.resolution);
    });
}

} // namespace Platform
