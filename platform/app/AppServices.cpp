#include "platform/app/AppServices.h"

#include "platform/runtime/World.h"

#include <filesystem>

namespace Platform {

void AppServices::InstallInto(World& world)
{
    if (world.app == this) return;
    if (world.app) world.RemoveFrameService(*world.app);
    world.app = this;
    world.AddFrameService(*this);
}

const char* RuntimePlatformName(RuntimePlatform platform)
{
    switch (platform) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IPhonePlayer: return "ios";
    case RuntimePlatform::Desktop: return "desktop";
    }
    return "?";
}

CaptureResult AppServices::WriteCapture(const std::string&, float)
{
    return {false, 0, 0, "there is no picture to capture without a window"};
}

void AppServices::TakeRequestedCaptures()
{
    // A `done` may ask for the next frame's capture.
    std::vector<RequestedCapture> captures = std::move(requestedCaptures_);
    requestedCaptures_.clear();
    for (RequestedCapture& capture : captures) {
        // Written beside its place and renamed into it, so that no reader sees half a picture
        // and a failed capture leaves whatever was there before.
        std::string part = capture.path + ".part";
        CaptureResult result = WriteCapture(part, capture.scale);
        std::error_code ec;
        if (result.ok) {
            std::filesystem::rename(part, capture.path, ec);
            if (ec) result = {false, 0, 0, "cannot move the picture into " + capture.path + ": " + ec.message()};
        }
        if (!result.ok) std::filesystem::remove(part, ec);
        if (capture.done) capture.done(result);
    }
}

} // namespace Platform
