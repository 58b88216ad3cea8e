#pragma once
// One run of the game: the World, its services, the scene and the frame loop.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Options.h"
#include "platform/app/TargetBundle.h"
#include "platform/replay/Replay.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/FolderLock.h"
#include "platform/runtime/ComponentRegistry.h"
#include "platform/runtime/SettingsStore.h"
#include "platform/runtime/World.h"

namespace DressUpApp {

// Every component class that scene files may name.
void RegisterAllComponents(Platform::ComponentRegistry& registry);
std::string ShippedScene();
// The game's name: its pictures' folder in the gallery.
constexpr const char* GalleryName = "Pindora";
// The folder of the content that pictures are loaded from by resource name.
inline constexpr const char* ResourcesFolder = "sprites";

class GameApp {
public:
    // Opens and locks the data folder, then has `target` build its bundle (a window opens
    // only then, so a second copy on the same folder shows none) and installs it into the
    // World; Error() tells what failed.
    GameApp(const Options& options, const Platform::Target& target);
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
    // Writes the --screenshot picture when asked for. False (and Error()) when it cannot.
    bool WriteScreenshot();
    // The process ends right after the run: the platform may leave its last work to the exit.
    void LeaveToProcessExit();

    Platform::World& World() { return *world_; }
    // What the platform gives the game; none when the target could not be built.
    Platform::TargetBundle& Bundle() { return *bundle_; }
    // For tests and measurements: called after each frame is drawn (or found unchanged).
    std::function<void(const Platform::World&)> afterFrame;

private:
    // The language of the texts: the option's, the player's stored choice, the system's.
    std::string ChooseLanguage(const Platform::Localization& texts);
    // One running copy per data folder; false (and Error()) when another has it.
    bool LockDataFolder(const std::string& dataDir);

    Options options_;
    std::string error_;
    bool usageError_ = false;
    std::unique_ptr<Platform::FolderLock> dataLock_; // held to the end of the run
    // Outlives the World: its components hold on to the platform's services until they go.
    std::unique_ptr<Platform::TargetBundle> bundle_;
    std::unique_ptr<Platform::SettingsStore> settings_;
    Platform::ComponentRegistry registry_;
    Platform::Resources resources_;
    std::unique_ptr<Platform::World> world_;
    std::unique_ptr<Platform::Replay> replay_;
};

} // namespace DressUpApp
