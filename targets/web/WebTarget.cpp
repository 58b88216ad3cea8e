#include "targets/web/WebTarget.h"

#include <cstdlib>

namespace Platform {

WebBundle::WebBundle(const TargetSettings& settings)
{
    WebBackendSettings canvas;
    canvas.contentDir = settings.contentDir;
    page_ = std::make_unique<WebBackend>(canvas);
    if (!page_->Error().empty()) {
        error_ = page_->Error();
        return;
    }
    services_ = std::make_unique<WebServices>(settings.contentDir, [this](const std::string& path, float scale, const CaptureView& view) {
        if (!world_) return CaptureResult{false, 0, 0, "the page shows no game yet"};
        return page_->Capture(*world_, path, scale, view);
    });
    services_->app.platform = settings.platform;
    services_->app.persistentDataPath = settings.dataDir;
    backend_ = page_.get();
    app_ = &services_->app;
    audio_ = services_->audio.IsOpen() ? &services_->audio : nullptr;
    clipboard_ = &services_->clipboard;
    textInput_ = &page_->Typing();
}

// The World has gone by now (its components first, then the services they used), and its
// frame services with it: nothing to take out of it.
WebBundle::~WebBundle() = default;

void WebBundle::AfterInstall(World& world)
{
    world_ = &world;
    page_->Attach(world);
    page_->ShowOverlay(AdScreen());
    services_->InstallInto(world);
}

std::string WebTarget::DefaultDataDir(const TargetSettings&) const { return WebServices::DataFolder(); }

std::unique_ptr<TargetBundle> WebTarget::Build(const TargetSettings& settings) const
{
    auto bundle = std::make_unique<WebBundle>(settings);
    if (!bundle->Error().empty() || !bundle->UseStandIns(settings)) return bundle;
    // The first of the browser's languages that the game has texts for; the stand-in reads the
    // system's from the locale, as on the desktop, and the page's process has no other user.
    setenv("LC_ALL", (WebServices::DeviceLanguage(bundle->Texts().Languages()) + ".UTF-8").c_str(), 1);
    return bundle;
}

} // namespace Platform
