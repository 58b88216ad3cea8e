#pragma once
// One run of the game: the World, its services, the scene and the frame loop.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "platform/app/Backend.h"
#include "platform/replay/Replay.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backends/headless/HeadlessClipboard.h"
#include "platform/backends/headless/HeadlessTextInput.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/FolderLock.h"
#include "platform/runtime/ComponentRegistry.h"
#include "platform/runtime/World.h"
#include "platform/sim/SimAdScreen.h"
#include "platform/sim/SimFallbackAds.h"
#include "platform/sim/SimPrimaryAds.h"
#include "platform/sim/SimLocalization.h"
#include "platform/sim/SimPermissions.h"
#include "platform/sim/SimScreenshots.h"

namespace DressUpApp {

// Every component class that scene files may name.
void RegisterAllComponents(Platform::ComponentRegistry& registry);
// The per-user data folder, or empty when the environment names none.
std::string DefaultDataDir();
std::string ShippedScene();
// The game's name: its pictures' folder in the gallery.
constexpr const char* GalleryName = "Pindora";
// The folder of the content that pictures are loaded from by resource name.
inline constexpr const char* ResourcesFolder = "sprites";

class GameApp {
public:
    // Opens the data folder and the settings store; `error` tells what failed.
    // `audio` plays the sound of the desktop build; without one the game keeps time silently.
    GameApp(const Options& options, std::unique_ptr<Platform::Backend> backend,
            std::unique_ptr<Platform::AudioDevice> audio = nullptr);
    ~GameApp();

    const std::string& Error() const { return error_; }
    // The error is about the options given (exit status 2, as for a malformed option).
    bool ErrorIsUsage() const { return usageError_; }
    // Loads the scene and creates its components. False (and Error()) on bad input.
    bool LoadScene();
    // Runs frames until the app quits, the window closes, the frame limit is reached or the
    // replay ends. False (and Error()) when the replay went wrong.
    bool Run();
    // One frame of Run, for a frame loop that is not ours (the browser's): Again while there
    // are more, Ended when Run would return true, Failed (and Error()) when false.
    enum class StepResult { Again, Ended, Failed };
    StepResult Step();
    // Writes the --dump-state file when asked for. False (and Error()) when it cannot.
    bool WriteDump();
    // What --dump-state writes: the scene, the settings, the language and the advertising.
    nlohmann::json StateDump();

    Platform::World& World() { return *world_; }
    // What the advertising stand-ins show; the window draws it and lets a person close it.
    Platform::SimAdScreen& AdScreen() { return adScreen_; }
    Platform::SimPrimaryAds* PrimaryAds() { return primaryAds_.get(); }
    Platform::SimFallbackAds* FallbackAds() { return fallbackAds_.get(); }
    Platform::SimPermissions* Permissions() { return permissions_.get(); }
    Platform::SimScreenshots* Screenshots() { return screenshots_.get(); }
    // For tests and measurements: called after each frame is drawn (or found unchanged).
    std::function<void(const Platform::World&)> afterFrame;

private:
    // The language of the texts: the option's, the player's stored choice, the system's.
    std::string ChooseLanguage();
    // One running copy per data folder; false (and Error()) when another has it.
    bool LockDataFolder(const std::string& dataDir);

    Options options_;
    std::string error_;
    bool usageError_ = false;
    std::unique_ptr<Platform::FolderLock> dataLock_; // held to the end of the run
    std::unique_ptr<Platform::Backend> backend_;
    // After the backend, before the World: sources stop on it as the World goes, and it
    // closes before the window shuts SDL down.
    std::unique_ptr<Platform::AudioDevice> audio_;
    Platform::AppServices app_;
    Platform::HeadlessClipboard clipboard_; // until a backend brings the system's
    Platform::HeadlessTextInput textInput_; // the same for typing
    std::unique_ptr<Platform::SettingsStore> settings_;
    // The phone's packages, as the desktop has them.
    Platform::SimLocalization localization_;
    std::unique_ptr<Platform::SimPermissions> permissions_;
    std::unique_ptr<Platform::SimScreenshots> screenshots_;
    Platform::ComponentRegistry registry_;
    // The stand-ins outlive the World: its components hold on to them until they go.
    Platform::SimAdScreen adScreen_;
    std::unique_ptr<Platform::SimPrimaryAds> primaryAds_;
    std::unique_ptr<Platform::SimFallbackAds> fallbackAds_;
    Platform::Resources resources_;
    std::unique_ptr<Platform::World> world_;
    std::unique_ptr<Platform::Replay> replay_;
};

} // namespace DressUpApp
