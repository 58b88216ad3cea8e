#include "targets/desktop/DesktopTarget.h"

#include <cstdlib>

#include "platform/runtime/Log.h"

namespace Platform {

namespace {
bool IsSet(const char* name)
{
    // A variable set to nothing counts as unset.
    const char* value = std::getenv(name);
    return value && *value;
}
} // namespace

DesktopBundle::DesktopBundle(const SdlBackendSettings& window, const std::string& contentDir, bool withSound, bool showAdvertising)
    : window_(std::make_unique<SdlBackend>(window)), showAdvertising_(showAdvertising)
{
    if (!window_->Error().empty()) {
        // Leaves before the pointers are set: with an error there is no backend to use.
        error_ = window_->Error();
        return;
    }
    backend_ = window_.get();
    app_ = &window_->Services();
    clipboard_ = &window_->SystemClipboard();
    textInput_ = &window_->Typing();
    if (!withSound) return;
    speakers_ = std::make_unique<SdlAudioDevice>(contentDir);
    if (!speakers_->Error().empty()) {
        Log::Warning(speakers_->Error() + "; playing without sound");
        // Dropped here so that audio_ becomes null below and no half-opened device is handed out.
        speakers_.reset();
    }
    audio_ = speakers_.get();
}

DesktopBundle::~DesktopBundle() = default;

void DesktopBundle::LeaveToProcessExit()
{
    if (speakers_) speakers_->LeaveOutputToProcessExit();
}

void DesktopBundle::AfterInstall(World& world)
{
    window_->Attach(world);
    if (showAdvertising_) window_->ShowOverlay(AdScreen());
}

std::string DesktopTarget::Refusal(const TargetSettings& settings) const
{
    // A window given by the tuning skips the display check, as does a headless run.
    if (settings.headless || tuning_.window) return "";
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER"))
        return "no display found; run with --headless, or under Xvfb: xvfb-run -a scripts/run.sh";
    return "";
}

std::string DesktopTarget::DefaultDataDir(const TargetSettings& settings) const
{
    if (settings.headless) return HeadlessTarget().DefaultDataDir(settings);
    return SdlBackend::PrefPath();
}

std::unique_ptr<TargetBundle> DesktopTarget::Build(const TargetSettings& settings) const
{
    if (settings.headless) return HeadlessTarget().Build(settings);
    SdlBackendSettings window;
    if (tuning_.window) {
        window = *tuning_.window;
    } else {
        window.windowWidth = settings.windowWidth;
        window.windowHeight = settings.windowHeight;
        window.insetLeft = settings.insetLeft;
        window.insetTop = settings.insetTop;
        window.insetRight = settings.insetRight;
        window.insetBottom = settings.insetBottom;
        window.vsync = settings.vsync;
        window.contentDir = settings.contentDir;
        window.cacheDir = SdlBackend::CachePath();
    }
    // The sound reads from the settings' content folder even when the tuning supplied the window
    // with a folder of its own.
    auto bundle = std::make_unique<DesktopBundle>(window, settings.contentDir, tuning_.withSound, tuning_.showAdvertising);
    if (bundle->Error().empty()) (void)bundle->UseStandIns(settings);
    return bundle;
}

} // namespace Platform
