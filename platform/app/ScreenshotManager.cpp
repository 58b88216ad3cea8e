/*
 * Starts a screenshot export and turns its outcome into one of two events held per World. Capture
 * first rules out a missing gallery and a lost camera, reporting those through the World's
 * executor; otherwise the gallery's callback picks the event by the result.
 */
#include "platform/app/ScreenshotManager.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/app/AppServices.h"

namespace Platform {

namespace {

struct ExportEvents {
    ScreenshotManager::Exported success, failure;
};

} // namespace

ScreenshotManager::Exported& ScreenshotManager::onExportSuccess(World& world) { return world.Single<ExportEvents>().success; }

ScreenshotManager::Exported& ScreenshotManager::onExportFailure(World& world) { return world.Single<ExportEvents>().failure; }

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
        // Posted rather than raised here, so listeners aren't called from inside Capture. The
        // resolution is empty because no picture was taken.
        world.executor.Post([&world] { onExportFailure(world).Raise(world, {}); });
        return;
    }
    // A camera that was never set means the whole screen and passes; only one that was set and no
    // longer resolves fails.
    if (!captureCamera.IsUnset() && !captureCamera) {
        // The camera it was set to take is gone: no picture rather than one of something else.
        Log::Warning("cannot export the screenshot: the camera to capture is gone");
        world.executor.Post([&world] { onExportFailure(world).Raise(world, {}); });
        return;
    }
    // The callback captures the World and not this component, so the component may be destroyed
    // before the result comes; the World must still exist then.
    gallery->CaptureAndExport(world, captureScale, CaptureView{captureCamera}, [&world](const ExportResult& result) {
        if (result.ok)
            onExportSuccess(world).Raise(world, result.resolution);
        else
            onExportFailure(world).Raise(world, result.resolution);
    });
}

} // namespace Platform
