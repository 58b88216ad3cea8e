#pragma once
// What the game may ask of the app it runs in.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/DeploymentConfig.h"
#include "platform/app/LocalClock.h"
#include "platform/runtime/Log.h"
#include "platform/graphics/CaptureView.h"
#include "platform/runtime/World.h"

namespace Platform {

class PrimaryAdsSdk;
class FallbackAdsSdk;
class Localization;
class Permissions;
class ScreenshotExport;
class Camera;

// What came of a capture: the size of the written picture, or why there is none.
struct CaptureResult {
    bool ok = false;
    int width = 0, height = 0;
    std::string error;
};

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };
const char* RuntimePlatformName(RuntimePlatform);

// An https address with nothing a shell or browser could read as more than one address: no
// spaces or control characters, no quotes, backslashes or angle brackets.
bool IsPlainHttpsAddress(std::string_view url);

class AppServices : public FrameService {
public:
    // Makes these the services of `world` (World::app) and lets them see its frames, in place
    // of any it had.
    void InstallInto(World& world);

    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string persistentDataPath;
    DeploymentConfig deployment;
    // The device's local clock; tests put a fixed one here.
    const LocalClock* clock = &LocalClock::System();
    LocalDateTime LocalNow() const { return clock->Now(); }
    // The phone services the game reaches through platform/sdk; none until the app sets them.
    ScreenshotExport* screenshots = nullptr;
    Localization* localization = nullptr;
    Permissions* permissions = nullptr;
    // The advertising networks' SDKs; none where the machine has no such network.
    PrimaryAdsSdk* primaryAds = nullptr;
    FallbackAdsSdk* fallbackAds = nullptr;

    // The frame loop ends after the frame in which this was called.
    virtual void Quit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }
    // Headless: remembers the address; a windowed backend opens it.
    virtual bool OpenURL(const std::string& url)
    {
        openedUrls.push_back(url);
        return true;
    }
    std::vector<std::string> openedUrls;
    // Writes what the screen shows as a PNG file, `scale` times its size in pixels. Headless
    // runs have no picture: they log a warning, write nothing and return false.
    virtual bool CaptureScreenshot(const std::string& path, float /*scale*/)
    {
        Log::Warning("no screen to capture without a window; " + path + " is not written");
        return false;
    }

    // Writes the frame as PNG once everything in it has run (TakeRequestedCaptures at the
    // frame's end), then calls `done`. The file appears whole, flushed to the disk, or not at
    // all; a failed capture (a full disk too) leaves what was at `path`.
    using CaptureDone = std::function<void(const CaptureResult&)>;
    void CaptureScreenshotAtEndOfFrame(std::string path, float scale, CaptureDone done, CaptureView view = {})
    {
        requestedCaptures_.push_back({std::move(path), scale, std::move(done), std::move(view)});
    }
    void TakeRequestedCaptures();
    bool HasRequestedCaptures() const { return !requestedCaptures_.empty(); }
    void AtFrameEnd(World&) override
    {
        if (HasRequestedCaptures()) TakeRequestedCaptures();
    }
    // Captures are taken at the end of the frame that asked for them; otherwise nothing is due.
    FrameDue NextDue(const World&) const override { return HasRequestedCaptures() ? FrameDue::Now() : FrameDue::Never(); }

protected:
    // One capture into `path`, `scale` times the screen's size, whole or not at all (the
    // durable writer's way). Headless runs have no picture.
    virtual CaptureResult WriteCapture(const std::string& path, float scale);
    // The same for what `view` takes; the whole screen is WriteCapture's.
    virtual CaptureResult WriteCaptureOf(const std::string& path, float scale, const CaptureView& view);

private:
    struct RequestedCapture {
        std::string path;
        float scale;
        CaptureDone done;
        CaptureView view;
    };
    bool quitRequested_ = false;
    std::vector<RequestedCapture> requestedCaptures_;
};

} // namespace Platform
