#pragma once
// The gallery in a browser: the picture is captured into a scratch file of the page's memory
// and handed to the browser as a download named as on the desktop ("Pindora_<date>_<time>.png"),
// which lands in the player's downloads folder or the phone's files.

#include <functional>
#include <string>

#include "platform/sdk/ScreenshotExport.h"

namespace Platform {

class WebScreenshots : public ScreenshotExport {
public:
    // Offers `bytes` as a file named `name`; an empty answer when the browser took it, else
    // why not. The browser target passes WebBrowserDownload.
    using Download = std::function<std::string(const std::string& name, const std::string& bytes)>;
    // Captures go through `scratchDir` (memory, never synced) and are removed from it.
    WebScreenshots(std::string scratchDir, Download download) : scratchDir_(std::move(scratchDir)), download_(std::move(download)) {}

    void CaptureAndExport(World& world, float scale, const CaptureView& view, std::function<void(const ExportResult&)> done) override;

private:
    std::string scratchDir_;
    Download download_;
    unsigned exports_ = 0;
};

#ifdef __EMSCRIPTEN__
// A Blob of `bytes` (image/png) and a click on an <a download="name"> for it.
std::string WebBrowserDownload(const std::string& name, const std::string& bytes);
#endif

} // namespace Platform
