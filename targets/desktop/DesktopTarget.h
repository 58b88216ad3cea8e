#pragma once
// The desktop target: the game in an SDL window with sound, the phone's packages as
// stand-ins whose advertisements the window draws. Asked for no window, it runs headless.

#include <memory>
#include <optional>

#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/sim/SimBundle.h"
#include "targets/headless/HeadlessTarget.h"

namespace Platform {

class DesktopBundle : public SimBundle {
public:
    // Opens the window; Error() when it cannot. A machine without sound plays silently.
    DesktopBundle(const SdlBackendSettings& window, const std::string& contentDir, bool withSound, bool showAdvertising);
    ~DesktopBundle() override;
    SdlBackend& Window() { return *window_; }
    // The process ends right after this run: the sound output is left to the exit.
    void LeaveToProcessExit() override;

protected:
    // The window measures the screen, wakes on posted work and draws the advertisements.
    void AfterInstall(World& world) override;

private:
    std::unique_ptr<SdlBackend> window_;
    // Closes before the window shuts SDL down.
    std::unique_ptr<SdlAudioDevice> speakers_;
    bool showAdvertising_;
};

class DesktopTarget : public Target {
public:
    struct Tuning {
        // The window as given, in place of the one the run's settings describe (tests,
        // benchmarks: their own cache folder, every frame presented).
        std::optional<SdlBackendSettings> window;
        bool withSound = true;
        // Off: the stand-ins' cards are not drawn and their viewer closes them.
        bool showAdvertising = true;
    };
    DesktopTarget() = default;
    explicit DesktopTarget(Tuning tuning) : tuning_(std::move(tuning)) {}

    // A window needs a display (X11, Wayland or SDL's offscreen driver).
    std::string Refusal(const TargetSettings& settings) const override;
    // SDL's per-user folder; headless, the XDG data folder.
    std::string DefaultDataDir(const TargetSettings& settings) const override;
    std::unique_ptr<TargetBundle> Build(const TargetSettings& settings) const override;
    // The window of a bundle this target built (not a headless one).
    static SdlBackend& WindowOf(TargetBundle& bundle) { return static_cast<DesktopBundle&>(bundle).Window(); }

private:
    Tuning tuning_;
};

} // namespace Platform
