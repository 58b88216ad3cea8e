/*
 * Builds the browser's services and ties the storage, the one that needs a World, to it:
 * InstallInto makes it and adds it to the frame services, and Uninstall undoes this.
 */
#include "platform/backends/web/WebServices.h"

#include "platform/backends/web/WebLanguage.h"

namespace Platform {

namespace {
// Captures pass through the page's memory only; nothing there is saved.
constexpr const char* ScratchFolder = "/tmp";
} // namespace

WebServices::WebServices(const std::string& contentDir, WebAppServices::Capture capture)
    : app(WebBrowserOpener, std::move(capture)), audio(contentDir), screenshots(ScratchFolder, WebBrowserDownload)
{
    app.persistentDataPath = DataFolder();
}

WebServices::~WebServices() = default;

std::string WebServices::DeviceLanguage(const std::vector<std::string>& shipped) { return ShippedLanguageFor(BrowserLanguages(), shipped); }

void WebServices::InstallInto(World& world)
{
    app.screenshots = &screenshots;
    // A repeated call keeps the storage already running, even for another World, until Uninstall.
    if (storage) return;
    storage = std::make_unique<WebStorage>(world);
    world.AddFrameService(*storage);
}

void WebServices::Uninstall(World& world)
{
    if (!storage) return;
    // Out of the World's list first, so that the World keeps no pointer to a destroyed service.
    world.RemoveFrameService(*storage);
    storage.reset();
}

} // namespace Platform
