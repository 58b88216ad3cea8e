#pragma once
// What the game may ask of the app in a browser: pages open in a new tab, screenshots come
// from the canvas. The browser's calls are given in: the page's own for the browser target
// (WebBrowserOpener), stand-ins for tests.

#include <functional>
#include <string>

#include "platform/app/AppServices.h"

namespace Platform {

class WebAppServices : public AppServices {
public:
    // Opens `url` in a new tab; false when the browser refused (a blocked popup).
    using Opener = std::function<bool(const std::string& url)>;
    using Capture = std::function<CaptureResult(const std::string& path, float scale, const CaptureView& view)>;
    WebAppServices(Opener open, Capture capture) : open_(std::move(open)), capture_(std::move(capture)) {}

    // Only plain https addresses: anything else (javascript:, data:, a second address hidden
    // behind a quote) would run in or replace the page. A refused address is not remembered.
    bool OpenURL(const std::string& url) override;
    bool CaptureScreenshot(const std::string& path, float scale) override;

protected:
    CaptureResult WriteCapture(const std::string& path, float scale) override;
    CaptureResult WriteCaptureOf(const std::string& path, float scale, const CaptureView& view) override;

private:
    Opener open_;
    Capture capture_;
};

#ifdef __EMSCRIPTEN__
// window.open in a new tab that gets no handle on this page.
bool WebBrowserOpener(const std::string& url);
#endif

} // namespace Platform
