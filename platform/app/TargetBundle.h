#pragma once
// What one platform gives the game, as one object: the backend, audio, the app services, the
// phone's packages, clipboard and typing. Each target (desktop, headless, browser, a phone)
// builds its bundle in a folder of its own; the game takes it whole and installs it once.

#include <memory>
#include <optional>
#include <string>

#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/FrameDue.h"

namespace Platform {

class AudioDevice;
class Backend;
class Clipboard;
class TextInput;
struct Vector2;

// What the run asks of its target, in the platform's terms (the executable's options, read).
struct TargetSettings {
    bool headless = false;          // no window: the fixed step, input from tests and replays
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string dataDir;            // the per-user data folder, made and locked already
    std::string contentDir;         // content/: pictures, sounds, fonts, texts, ad profiles
    // The window in window pixels, and what is kept free at its edges like a phone's notch.
    int windowWidth = 720, windowHeight = 1280;
    int insetLeft = 0, insetTop = 0, insetRight = 0, insetBottom = 0;
    bool vsync = true;
    std::string adsProfile = "phone"; // the advertising stand-ins': a name in content/ads or a file
    std::string galleryDir;         // empty: the player's pictures folder
    std::string galleryName;        // the game's folder in the gallery
    std::optional<bool> permissionAnswer; // headless: who answers a permission dialog
};

class TargetBundle {
public:
    TargetBundle() = default;
    TargetBundle(const TargetBundle&) = delete;
    TargetBundle& operator=(const TargetBundle&) = delete;
    virtual ~TargetBundle() = default;

    // Empty when the target is up; otherwise why not, and the run stops with it.
    const std::string& Error() const { return error_; }

    Backend& GetBackend() const { return *backend_; }
    // The one AppServices of the run.
    AppServices& App() const { return *app_; }
    AudioDevice* Audio() const { return audio_; } // none: the game keeps time silently
    Clipboard* GetClipboard() const { return clipboard_; }
    TextInput* GetTextInput() const { return textInput_; }
    Localization* GetLocalization() const { return app_ ? app_->localization : nullptr; }

    // Makes these the World's services, once, before its scene loads: the app services (with
    // the phone's packages in them), sound, clipboard, typing, and whatever the target's own
    // parts need of the World (its screen, its executor).
    void InstallInto(World& world);
    bool IsInstalled() const { return installed_ != nullptr; }

    // Once a frame, after the frame's input, before the game runs: what the platform shows
    // over the game (a system dialog) takes its presses first.
    virtual void BeginFrame(World&) {}
    // When the target's own parts next need a frame; never unless they say so.
    virtual FrameDue NextDue(const World&) const { return FrameDue::Never(); }
    // The target's own state for the state dump (what the advertising screen shows).
    virtual void DumpInto(Json&) const {}
    // Where a control that the target draws itself lies ("AdClose"), for a replay's press;
    // false when it shows none now.
    virtual bool LocateControl(const std::string& name, const World& world, Vector2& at) const
    {
        (void)name, (void)world, (void)at;
        return false;
    }
    // The process ends right after this run: parts may leave their last work (draining the
    // sound output) to the exit.
    virtual void LeaveToProcessExit() {}

protected:
    // Before the app services are installed: the parts that report to the World's executor.
    virtual void BeforeInstall(World&) {}
    // After: the parts that take over what the World already has (a window sets its screen).
    virtual void AfterInstall(World&) {}

    // Set by the target: the backend and the app services always, the rest where it has them.
    // The target owns them all; they outlive the World they are installed into.
    std::string error_;
    Backend* backend_ = nullptr;
    AppServices* app_ = nullptr;
    AudioDevice* audio_ = nullptr;
    Clipboard* clipboard_ = nullptr;
    TextInput* textInput_ = nullptr;

private:
    World* installed_ = nullptr;
};

// A target: how one platform builds its bundle, in two steps so that the data folder is
// locked before a window opens.
class Target {
public:
    virtual ~Target() = default;
    // Why this target cannot run as asked (no display, no window in this build); empty when
    // it can. Asked before anything opens.
    virtual std::string Refusal(const TargetSettings&) const { return ""; }
    // The per-user data folder when the run names none; empty when the machine has none.
    virtual std::string DefaultDataDir(const TargetSettings&) const = 0;
    // The bundle, its window open; its Error() tells what failed.
    virtual std::unique_ptr<TargetBundle> Build(const TargetSettings&) const = 0;
};

// The target the executable is built for: defined by the one target folder it links.
const Target& ShippedTarget();

} // namespace Platform
