#pragma once
// What the game may ask of the app it runs in.

#include <string>
#include <vector>

#include "platform/app/DeploymentConfig.h"
#include "platform/runtime/Log.h"

namespace Platform {

class PrimaryAdsSdk;
class FallbackAdsSdk;

enum class RuntimePlatform { Android, IPhonePlayer, Desktop };
const char* RuntimePlatformName(RuntimePlatform);

class AppServices {
public:
    virtual ~AppServices() = default;

    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string persistentDataPath;
    DeploymentConfig deployment;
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

private:
    bool quitRequested_ = false;
};

} // namespace Platform
