/*
 * Sets up one run of the game, steps it frame by frame and collects what is written at quit. The
 * constructor prepares everything around the World: component registry, data folder and its lock,
 * platform bundle, random seed, settings, language and replay. Failures are reported through
 * error_, so a caller checks Error() after construction, then calls LoadScene, then Run, or Step
 * again and again from a loop of its own. Each frame passes from the backend through the replay
 * and the bundle to the World, and back to the backend to be shown.
 */
#include "app/GameApp.h"

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/AdsComponents.h"
#include "audio/AudioComponents.h"
#include "dressup/DressUpComponents.h"
#include "framework/FrameworkComponents.h"
#include "looks/LooksComponents.h"
#include "resources/ResourcesComponents.h"
#include "shell/ShellComponents.h"
#include "screenshots/ScreenshotComponents.h"
#include "shell/ButtonLanguage.h"
#include "platform/app/PlatformRegistration.h"
#include "unlock/UnlockComponents.h"
#include "platform/runtime/FolderLock.h"
#include "platform/app/Backend.h"
#include "platform/sdk/Localization.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/app/SdkComponents.h"
#include "platform/runtime/StateDump.h"

namespace DressUpApp {

// LoadScene hands this registry to the scene loader, so it must be filled before a scene is read.
// The constructor does that first. A module whose register function is not called here adds no
// components that a scene can name.
void RegisterAllComponents(Platform::ComponentRegistry& registry)
{
    Platform::RegisterPlatformComponents(registry);
    Platform::RegisterSdkComponents(registry);
    Tovi::RegisterFrameworkComponents(registry);
    Tovi::SlotDecorator::RegisterDressUpComponents(registry);
    RegisterShellComponents(registry);
    Tovi::Audio::RegisterAudioComponents(registry);
    Tovi::Looks::RegisterLooksComponents(registry);
    RegisterScreenshotComponents(registry);
    RegisterResourcesComponents(registry);
    RegisterUnlockComponents(registry);
    RegisterAdsComponents(registry);
}

std::string ShippedScene() { return std::string(DRESSUP_CONTENT_DIR) + "/scenes/dressup.json"; }

namespace {
// The data folder is left out on purpose of order: the constructor asks Refusal and DefaultDataDir
// with these settings first, and fills in dataDir only once the folder exists and the lock has
// been dealt with.
Platform::TargetSettings TargetSettingsFor(const Options& options)
{
    Platform::TargetSettings t;
    t.headless = options.headless;
    t.platform = options.platform;
    t.contentDir = DRESSUP_CONTENT_DIR;
    t.windowWidth = options.windowWidth;
    t.windowHeight = options.windowHeight;
    t.insetLeft = options.safeAreaInset.left;
    t.insetTop = options.safeAreaInset.top;
    t.insetRight = options.safeAreaInset.right;
    t.insetBottom = options.safeAreaInset.bottom;
    t.vsync = options.vsync;
    t.adsProfile = options.ads;
    t.galleryDir = options.galleryDir;
    t.galleryName = GalleryName;
    t.permissionAnswer = options.permissionAnswer;
    return t;
}
} // namespace

// An early return leaves bundle_, and whatever is set up after it, null. Nothing but Error() and
// ErrorIsUsage() should be relied on until Error() has been found empty.
GameApp::GameApp(const Options& options, const Platform::Target& target)
    : options_(options), resources_(DRESSUP_CONTENT_DIR, ResourcesFolder)
{
    RegisterAllComponents(registry_);
    world_ = std::make_unique<Platform::World>();
    // A window measures its own screen when it attaches; a headless run sees the options'.
    world_->screen = ScreenFor(options_);
    world_->resources = &resources_;
    Platform::TargetSettings settings = TargetSettingsFor(options_);
    // A refused combination of options returns before create_directories below, so it leaves no
    // new data folder behind.
    if (std::string refusal = target.Refusal(settings); !refusal.empty()) {
        error_ = refusal;
        return;
    }
    std::string dataDir = options_.dataDir.empty() ? target.DefaultDataDir(settings) : options_.dataDir;
    if (dataDir.empty()) {
        error_ = "no per-user data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    // The second test catches a path that gave no error code but is still not a folder; the
    // message then says "not a folder" in place of the system's text.
    if (ec || !std::filesystem::is_directory(dataDir)) {
        error_ = "cannot use the data folder " + dataDir + ": " + (ec ? ec.message() : "not a folder");
        return;
    }
    // Before the target opens its window: a second copy on the same folder leaves at once.
    if (!LockDataFolder(dataDir)) return;
    settings.dataDir = dataDir;
    bundle_ = target.Build(settings);
    if (!bundle_->Error().empty()) {
        error_ = bundle_->Error();
        return;
    }
    // Keeps the low 32 bits of the tick count, the part that changes fastest, so runs started
    // shortly after one another still get different seeds.
    uint32_t clock = uint32_t(std::chrono::system_clock::now().time_since_epoch().count() & 0xFFFFFFFF);
    uint32_t seed = SeedFor(options_, clock);
    world_->random.Seed(seed);
    // Only a seed taken from the clock is logged, because that is the one the player could not
    // know. Passing the number back with --seed gives the same random start.
    if (!options_.seed && seed == clock) Platform::Log::Info("random seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " repeats it)");
    Platform::AppServices& app = bundle_->App();
    app.platform = options_.platform;
    app.persistentDataPath = dataDir;
    if (std::string problem = app.deployment.LoadFile(std::string(DRESSUP_CONTENT_DIR) + "/deployment.json"); !problem.empty()) {
        error_ = problem;
        return;
    }
    settings_ = std::make_unique<Platform::SettingsStore>(dataDir + "/settings.json");
    if (Platform::Localization* texts = bundle_->GetLocalization()) {
        // An empty answer means ChooseLanguage has already set error_, so setup ends here.
        std::string language = ChooseLanguage(*texts);
        if (language.empty()) return;
        (void)texts->SetCurrentLanguage(language);
    }
    world_->settings = settings_.get();
    bundle_->InstallInto(*world_);
    if (!options_.replay.empty()) {
        replay_ = std::make_unique<Platform::Replay>();
        // A failed load does not return. The check that follows tests error_.empty() so that it
        // does not replace the load error with its own.
        if (!replay_->Load(options_.replay)) error_ = replay_->Error();
        // Advertisements are drawn only in the window: headless there is nothing to close.
        if (int line = replay_->LinePressing("AdClose"); line > 0 && options_.headless && error_.empty()) {
            error_ = options_.replay + ":" + std::to_string(line) + ": AdClose needs the window: it cannot go with --headless";
            usageError_ = true;
        }
        // The lambda keeps `this`, so the game must stay at one address. It does: the declared
        // destructor and the unique_ptr members leave GameApp neither movable nor copyable.
        replay_->AddTarget("AdClose", [this](const Platform::World& world, Platform::Vector2& at) {
            return bundle_->LocateControl("AdClose", world, at);
        });
    }
}

// Only a lock held by another copy stops the run. Where locking is not available the game warns
// and goes on without it.
bool GameApp::LockDataFolder(const std::string& dataDir)
{
    Platform::FolderLock::Outcome outcome;
    std::string why;
    dataLock_ = Platform::FolderLock::Take(dataDir, outcome, why);
    if (outcome == Platform::FolderLock::Outcome::HeldByAnother) {
        error_ = "the game is already running with the data folder " + dataDir;
        return false;
    }
    if (outcome == Platform::FolderLock::Outcome::NotAvailable)
        Platform::Log::Warning("cannot lock the data folder " + dataDir + ": " + why + "; another copy of the game could use it at the same time");
    return true;
}

// Returns an empty string only on failure. A --language without texts is an error: with texts for
// en and es, "ja" fails and the message lists both. A stored choice without texts only gets a
// warning, and the system's language is tried next.
std::string GameApp::ChooseLanguage(const Platform::Localization& texts)
{
    auto known = [&](const std::string& code) {
        for (const std::string& language : texts.Languages())
            if (language == code) return true;
        return false;
    };
    if (!options_.language.empty()) {
        if (known(options_.language)) return options_.language;
        error_ = "--language " + options_.language + ": there are no texts in that language; there are";
        usageError_ = true;
        for (const std::string& language : texts.Languages()) error_ += " " + language;
        return "";
    }
    // 0 stands for no stored choice, so it goes to the system's language without a warning.
    int stored = settings_->GetInt(Tovi::ButtonLanguage::LanguageKey, 0);
    if (stored != 0) {
        std::string code = Platform::UnpackLanguageCode(stored);
        if (known(code)) return code;
        Platform::Log::Warning("the stored language choice " + std::to_string(stored) + " names no language there are texts in; following the system's");
    }
    std::string system = texts.DeviceLanguage();
    // "en" is the last resort and is not looked up among the texts.
    return known(system) ? system : "en";
}

// Members go in reverse order of declaration, which would take replay_ down before world_. The
// explicit reset makes the World go first of all of them.
GameApp::~GameApp()
{
    // Components are destroyed before the services they may still use.
    world_.reset();
}

bool GameApp::LoadScene()
{
    Platform::SceneLoader loader(*world_, registry_);
    Platform::SceneLoadResult result = loader.LoadFile(options_.scene.empty() ? ShippedScene() : options_.scene);
    // The flush below also runs after a failed load, and its result is dropped: only the loader
    // decides what is returned.
    if (!result.Ok()) error_ = result.error;
    // Whatever creation changed is on disk before the first frame.
    if (settings_ && settings_->IsDirty()) (void)settings_->Flush();
    return result.Ok();
}

bool GameApp::Run()
{
    for (;;) {
        switch (Step()) {
        // This break leaves the switch, not the loop, so the next frame follows.
        case StepResult::Again: break;
        case StepResult::Ended: return true;
        case StepResult::Failed: return false;
        }
    }
}

GameApp::StepResult GameApp::Step()
{
    Platform::World& world = *world_;
    Platform::Backend& backend = bundle_->GetBackend();
    const Platform::AppServices& app = bundle_->App();
    // Tested before the frame begins, so --frames 0 ends without drawing one. A negative count
    // means no limit.
    if (app.IsQuitRequested() || (options_.frames >= 0 && world.time.frameCount >= uint64_t(options_.frames))) return StepResult::Ended;
    // With --frames given, the end of the replay does not stop the run; the count does.
    if (replay_ && replay_->Finished() && options_.frames < 0) return StepResult::Ended;
    if (!backend.BeginFrame(world)) return StepResult::Ended;
    if (replay_) {
        // Replayed input enters the World before the bundle's BeginFrame, so a system dialog can
        // take those presses as it takes real ones.
        replay_->Apply(world);
        if (!replay_->Error().empty()) {
            error_ = replay_->Error();
            return StepResult::Failed;
        }
    }
    // What the platform shows over the game (a system dialog) takes its presses first.
    bundle_->BeginFrame(world);
    if (backend.UsesFixedStep())
        world.RunFrame();
    else
        world.RunFrame(backend.FrameDelta());
    backend.EndFrame(world);
    if (afterFrame) afterFrame(world);
    // A window with nothing due sleeps. A run that counts frames (--frames) keeps them
    // coming at the display's pace; the fixed step never sleeps.
    if (!backend.UsesFixedStep() && options_.frames < 0 && !(world.app && world.app->IsQuitRequested())) {
        // The wait is set by the earliest of the World, the bundle and the replay. With the World
        // due in 2 s and the bundle in 0.5 s, the backend gets 0.5 s. Leaving a source out would
        // let its event come late.
        Platform::FrameDue due = world.NextDue();
        // A replay that has just ended ends the loop at once.
        due = Platform::Earlier(due, bundle_->NextDue(world), world.time);
        if (replay_) due = replay_->Finished() ? Platform::FrameDue::Now() : Platform::Earlier(due, replay_->NextDue(), world.time);
        backend.IdleUntilDue(due.RealSecondsFrom(world.time));
    }
    return StepResult::Again;
}

// Returns true when no dump was asked for, so callers can call it unconditionally.
bool GameApp::WriteDump()
{
    if (options_.dumpState.empty()) return true;
    std::string problem = Platform::WriteStateDump(StateDump(), options_.dumpState);
    if (problem.empty()) return true;
    error_ = problem;
    return false;
}

// The World's dump is the base; the language is added only when the bundle has localization, and
// the bundle writes its own part last.
nlohmann::json GameApp::StateDump()
{
    nlohmann::json dump = Platform::DumpState(*world_);
    if (const Platform::Localization* texts = bundle_->GetLocalization()) dump["language"] = texts->CurrentLanguage();
    dump["advertising"] = DumpAdvertisingState(*world_);
    bundle_->DumpInto(dump);
    return dump;
}

bool GameApp::WriteScreenshot()
{
    if (options_.screenshot.empty()) return true;
    // A World without app services counts as a failure to write, not as nothing to do.
    if (world_->app && world_->app->CaptureScreenshot(options_.screenshot, 1)) return true;
    error_ = "cannot write the screenshot " + options_.screenshot;
    return false;
}

void GameApp::LeaveToProcessExit()
{
    // The bundle is null when setup failed before building it.
    if (bundle_) bundle_->LeaveToProcessExit();
}

} // namespace DressUpApp
