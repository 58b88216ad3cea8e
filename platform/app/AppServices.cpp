#include "platform/app/AppServices.h"

#include "platform/runtime/World.h"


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

bool IsPlainHttpsAddress(std::string_view url)
{
    constexpr std::string_view scheme = "https://";
    if (url.substr(0, scheme.size()) != scheme || url.size() == scheme.size()) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
    }
    return true;
}

CaptureResult AppServices::WriteCapture(const std::string&, float)
{
    return {false, 0, 0, "there is no picture to capture without a window"};
}

CaptureResult AppServices::WriteCaptureOf(const std::string& path, float scale, const CaptureView&)
{
    // An app that draws no views of its own has only the screen.
    return WriteCapture(path, scale);
}

void AppServices::TakeRequestedCaptures()
{
    // A `done` may ask for the next frame's capture.
    std::vector<RequestedCapture> captures = std::move(requestedCaptures_);
    requestedCaptures_.clear();
    for (RequestedCapture& capture : captures) {
        // Whole or not at all: the capture writes through the durable writer.
        CaptureResult result = WriteCaptureOf(capture.path, capture.scale, capture.view);
        if (capture.done) capture.done(result);
    }
}

} // namespace Platform
