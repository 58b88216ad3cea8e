#pragma once
// The browser's services besides drawing and input, as one part of the browser target's
// bundle: the app services (pages, captures), the gallery's download, the clipboard, the
// speakers and the data folder's saving. The target owns one, sets its bundle's parts from it
// and installs it into the World before the scene loads.

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/web/WebAppServices.h"
#include "platform/backends/web/WebAudioDevice.h"
#include "platform/backends/web/WebClipboard.h"
#include "platform/backends/web/WebScreenshots.h"
#include "platform/backends/web/WebStorage.h"

namespace Platform {

class WebServices {
public:
    // `contentDir` holds the sounds; `capture` draws the canvas into a PNG file (the backend's).
    WebServices(const std::string& contentDir, WebAppServices::Capture capture);
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;
    // After the World has gone, as a bundle's parts do: a copy still on its way then reports
    // to no one.
    ~WebServices();

    // The saved data's folder: the app's persistentDataPath and the run's data folder.
    static std::string DataFolder() { return WebStorage::DataFolder(); }
    // The language of the browser's that the game has texts for; "en" when none.
    static std::string DeviceLanguage(const std::vector<std::string>& shipped);

    // Starts the data folder's saving for `world` and gives the app services the gallery.
    // The app services, sound and clipboard are the bundle's to install.
    void InstallInto(World& world);
    // Stops the saving for a World that lives on without these services. A bundle outlives its
    // World and needs no call: the World is gone by then, and this would reach into it.
    void Uninstall(World& world);

    WebAppServices app;
    WebAudioDevice audio;
    WebClipboard clipboard;
    WebScreenshots screenshots;
    std::unique_ptr<WebStorage> storage;
};

} // namespace Platform
