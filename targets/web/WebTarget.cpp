#include "targets/web/WebTarget.h"

#include <cstdlib>

#include "platform/backends/web/WebLanguage.h"

namespace Platform {

namespace {
// Captures pass through the page's memory only; nothing there is saved.
constexpr const char* ScratchFolder = "/tmp";
} // namespace

WebBundle::WebBundle(const TargetSettings& settings)
{
    WebBackendSettings canvas;
    canvas.contentDir = settings.contentDir;
    page_ = std::make_unique<WebBackend>(canvas);
    if (!page_->Error().empty()) {
        error_ = page_->Error();
        return;
    }
    services_ = std::make_unique<WebAppServices>(WebBrowserOpener, [this](const std::string& path, float scale, const CaptureView& view) {
        if (!world_) return CaptureResult{false, 0, 0, "the page shows no game yet"};
        return page_->Capture(*world_, path, scale, view);
    });
    services_->platform = settings.platform;
    services_->persistentDataPath = settings.dataDir;
    speakers_ = std::make_unique<WebAudioDevice>(settings.contentDir);
    backend_ = page_.get();
    app_ = services_.get();
    audio_ = speakers_->IsOpen() ? speakers_.get() : nullptr;
    clipboard_ = &systemClipboard_;
    downloads_ = std::make_unique<WebScreenshots>(ScratchFolder, WebBrowserDownload);
}

void WebBundle::UseDownloads() { app_->screenshots = downloads_.get(); }

WebBundle::~WebBundle()
{
    if (world_ && storage_) world_->RemoveFrameService(*storage_);
}

void WebBundle::AfterInstall(World& world)
{
    world_ = &world;
    page_->Attach(world);
    page_->ShowOverlay(AdScreen());
    storage_ = std::make_unique<WebStorage>(world);
    world.AddFrameService(*storage_);
}

std::string WebTarget::DefaultDataDir(const TargetSettings&) const { return WebStorage::DataFolder(); }

std::unique_ptr<TargetBundle> WebTarget::Build(const TargetSettings& settings) const
{
    auto bundle = std::make_unique<WebBundle>(settings);
    if (!bundle->Error().empty()) return bundle;
    if (!bundle->UseStandIns(settings)) return bundle;
    // The gallery is the browser's downloads; the language, the first of the browser's that
    // the game has texts for (the stand-in reads it from the locale, as on the desktop).
    bundle->UseDownloads();
    setenv("LC_ALL", (ShippedLanguageFor(BrowserLanguages(), bundle->Texts().Languages()) + ".UTF-8").c_str(), 1);
    return bundle;
}

} // namespace Platform
