/*
 * Passes a capture request from the scene to the app's gallery and turns the result into one of
 * two static events. Every world shares these events, so a listener tells the source by the World
 * argument.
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
                                        .Operation("Capture", &ScreenshotManager::Capture)};
    return d;
}

void ScreenshotManager::Capture()
{
    World& world = GetWorld();
    ScreenshotExport* gallery = world.app ? world.app->screenshots : nullptr;
    if (!gallery) {
        Log::Warning("cannot export the screenshot: this app has no gallery");
        // Posted instead of raised here, so that a caller gets the failure later, as it would from
        // a gallery.
        world.executor.Post([&world] { onExportFailure.Raise(world, {}); });
        return;
    }
    // Captures the world and not this, so the component may go before the result comes; the world
    // must still be there.
    gallery->CaptureAndExport(world, captureScale, [&world](const ExportResult& result) {
        if (result.ok)
            onExportSuccess.Raise(world, result.resolution);
        else
            onExportFailure.Raise(world, result.resolution);
    });
}

} // namespace Platform
