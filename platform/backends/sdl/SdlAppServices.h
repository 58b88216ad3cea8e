#pragma once
// What the game may ask of the desktop app: addresses open in the browser, screenshots come
// from the window.

#include <functional>
#include <string>

#include "platform/app/AppServices.h"

namespace Platform {

class SdlAppServices : public AppServices {
public:
    using Capture = std::function<CaptureResult(const std::string& path, float scale, const CaptureView& view)>;
    // Without a desktop (offscreen runs) addresses are only remembered.
    SdlAppServices(bool hasDesktop, Capture capture) : hasDesktop_(hasDesktop), capture_(std::move(capture)) {}

    bool OpenURL(const std::string& url) override;
    bool CaptureScreenshot(const std::string& path, float scale) override;

protected:
    CaptureResult WriteCapture(const std::string& path, float scale) override;
    CaptureResult WriteCaptureOf(const std::string& path, float scale, const CaptureView& view) override;

private:
    bool hasDesktop_;
    Capture capture_;
};

} // namespace Platform
