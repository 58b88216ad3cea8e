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
#include "platform/runtime/SceneLoader.h"
#include "platform/app/SdkComponents.h"
#include "platform/runtime/StateDump.h"

namespace DressUpApp {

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

std::string DefaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dressup";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dressup";
    return "";
}

std::string ShippedScene() { return std::string(DRESSUP_CONTENT_DIR) + "/scenes/dressup.json"; }

GameApp::GameApp(const Options& options, std::unique_ptr<Platform::Backend> backend,
                 std::unique_ptr<Platform::AudioDevice> audio)
    : options_(options), backend_(std::move(backend)), audio_(std::move(audio)),
      resources_(DRESSUP_CONTENT_DIR, ResourcesFolder)
{
    RegisterAllComponents(registry_);
    world_ = std::make_unique<Platform::World>();
    // A window measures its own screen when it attaches; a headless run sees the options'.
    world_->screen = ScreenFor(options_);
    world_->resources = &resources_;
    uint32_t clock = uint32_t(std::chrono::system_clock::now().time_since_epoch().count() & 0xFFFFFFFF);
    uint32_t seed = SeedFor(options_, clock);
    world_->random.Seed(seed);
    if (!options_.seed && seed == clock) Platform::Log::Info("random seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " repeats it)");
    std::string dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    if (dataDir.empty()) {
        error_ = "no per-user data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        error_ = "cannot use the data folder " + dataDir + ": " + (ec ? ec.message() : "not a folder");
        return;
    }
    if (!LockDataFolder(dataDir)) return;
    app_.platform = options_.platform;
    app_.persistentDataPath = dataDir;
    if (std::string problem = app_.deployment.LoadFile(std::string(DRESSUP_CONTENT_DIR) + "/deployment.json"); !problem.empty()) {
        error_ = problem;
        return;
    }
    if (std::string problem = localization_.LoadFolder(std::string(DRESSUP_CONTENT_DIR) + "/localization"); !problem.empty()) {
        error_ = problem;
        return;
    }
    Platform::SimAdsProfileResult ads = Platform::LoadSimAdsProfile(options_.ads, DRESSUP_CONTENT_DIR);
    if (!ads.Ok()) {
        error_ = ads.error;
        return;
    }
    // One run of the app: the advertising and unlocking singletons start afresh.
    ResetAdvertisingForNewRun();
    ResetUnlockingForNewRun();
    adScreen_.viewer = ads.profile.viewer;
    adScreen_.viewerAfter = ads.profile.viewerAfter;
    primaryAds_ = std::make_unique<Platform::SimPrimaryAds>(ads.profile, world_->executor, adScreen_);
    fallbackAds_ = std::make_unique<Platform::SimFallbackAds>(ads.profile, world_->executor, adScreen_);
    // The card goes before the SDKs hear of it; the SDKs report before the executor drains.
    world_->AddFrameService(adScreen_);
    world_->AddFrameService(*primaryAds_);
    world_->AddFrameService(*fallbackAds_);
    app_.primaryAds = primaryAds_.get();
    app_.fallbackAds = fallbackAds_.get();
    settings_ = std::make_unique<Platform::SettingsStore>(dataDir + "/settings.json");
    std::string language = ChooseLanguage();
    if (language.empty()) return;
    (void)localization_.SetCurrentLanguage(language);
    permissions_ = std::make_unique<Platform::SimPermissions>(options_.platform, dataDir + "/permissions.txt", &localization_);
    permissions_->autoAnswer = options_.permissionAnswer;
    screenshots_ = std::make_unique<Platform::SimScreenshots>(
        options_.galleryDir.empty() ? Platform::SimScreenshots::DefaultGalleryDir(GalleryName) : options_.galleryDir);
    app_.localization = &localization_;
    app_.permissions = permissions_.get();
    app_.screenshots = screenshots_.get();
    app_.InstallInto(*world_);
    world_->settings = settings_.get();
    world_->audio = audio_.get();
    world_->clipboard = &clipboard_;
    world_->textInput = &textInput_;
    if (!options_.replay.empty()) {
        replay_ = std::make_unique<Platform::Replay>();
        if (!replay_->Load(options_.replay)) error_ = replay_->Error();
        // Advertisements are drawn only in the window: headless there is nothing to close.
        if (int line = replay_->LinePressing("AdClose"); line > 0 && options_.headless && error_.empty()) {
            error_ = options_.replay + ":" + std::to_string(line) + ": AdClose needs the window: it cannot go with --headless";
            usageError_ = true;
        }
        replay_->AddTarget("AdClose", [this](const Platform::World& world, Platform::Vector2& at) {
            if (!adScreen_.IsShowing()) return false;
            Platform::Rect r = Platform::SimAdScreen::CloseButtonRect(world.screen.width, world.screen.height);
            at = {r.x + r.width / 2, r.y + r.height / 2};
            return true;
        });
    }
}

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

std::string GameApp::ChooseLanguage()
{
    auto known = [&](const std::string& code) {
        for (const std::string& language : localization_.Languages())
            if (language == code) return true;
        return false;
    };
    if (!options_.language.empty()) {
        if (known(options_.language)) return options_.language;
        error_ = "--language " + options_.language + ": there are no texts in that language; there are";
        usageError_ = true;
        for (const std::string& language : localization_.Languages()) error_ += " " + language;
        return "";
    }
    int stored = settings_->GetInt(Tovi::ButtonLanguage::LanguageKey, 0);
    if (stored != 0) {
        std::string code = Platform::UnpackLanguageCode(stored);
        if (known(code)) return code;
        Platform::Log::Warning("the stored language choice " + std::to_string(stored) + " names no language there are texts in; following the system's");
    }
    std::string system = Platform::SimLocalization::SystemLanguage();
    return known(system) ? system : "en";
}

GameApp::~GameApp()
{
    // Components are destroyed before the services they may still use.
    world_.reset();
}

bool GameApp::LoadScene()
{
    Platform::SceneLoader loader(*world_, registry_);
    Platform::SceneLoadResult result = loader.LoadFile(options_.scene.empty() ? ShippedScene() : options_.scene);
    if (!result.Ok()) error_ = result.error;
    // Whatever creation changed is on disk before the first frame.
    if (settings_ && settings_->IsDirty()) (void)settings_->Flush();
    return result.Ok();
}

bool GameApp::Run()
{
    for (;;) {
        switch (Step()) {
        case StepResult::Again: break;
        case StepResult::Ended: return true;
        case StepResult::Failed: return false;
        }
    }
}

GameApp::StepResult GameApp::Step()
{
    Platform::World& world = *world_;
    if (app_.IsQuitRequested() || (options_.frames >= 0 && world.time.frameCount >= uint64_t(options_.frames))) return StepResult::Ended;
    if (replay_ && replay_->Finished() && options_.frames < 0) return StepResult::Ended;
    if (!backend_->BeginFrame(world)) return StepResult::Ended;
    if (replay_) {
        replay_->Apply(world);
        if (!replay_->Error().empty()) {
            error_ = replay_->Error();
            return StepResult::Failed;
        }
    }
    // The system's dialog sits over the game and answers before the game sees the pointer.
    if (permissions_) permissions_->BeginFrame(world.input, world.screen);
    if (backend_->UsesFixedStep())
        world.RunFrame();
    else
        world.RunFrame(backend_->FrameDelta());
    backend_->EndFrame(world);
    if (afterFrame) afterFrame(world);
    // A window with nothing due sleeps. A run that counts frames (--frames) keeps them
    // coming at the display's pace; the fixed step never sleeps.
    if (!backend_->UsesFixedStep() && options_.frames < 0 && !(world.app && world.app->IsQuitRequested())) {
        Platform::FrameDue due = world.NextDue();
        // A replay that has just ended ends the loop at once.
        if (replay_) due = replay_->Finished() ? Platform::FrameDue::Now() : Platform::Earlier(due, replay_->NextDue(), world.time);
        if (permissions_ && permissions_->OpenDialog() && permissions_->autoAnswer) due = Platform::FrameDue::Now();
        backend_->IdleUntilDue(due.RealSecondsFrom(world.time));
    }
    return StepResult::Again;
}

bool GameApp::WriteDump()
{
    if (options_.dumpState.empty()) return true;
    std::string problem = Platform::WriteStateDump(StateDump(), options_.dumpState);
    if (problem.empty()) return true;
    error_ = problem;
    return false;
}

nlohmann::json GameApp::StateDump()
{
    nlohmann::json dump = Platform::DumpState(*world_);
    dump["language"] = localization_.CurrentLanguage();
    dump["advertising"] = DumpAdvertisingState(*world_);
    nlohmann::json banners = nlohmann::json::array();
    for (size_t i = 0; i < Platform::SimAdScreen::BannerSlots; ++i) {
        const Platform::SimBanner& b = adScreen_.Banners()[i];
        if (!b.network.empty())
            banners.push_back({{"network", b.network}, {"visible", b.visible}, {"width", b.widthPx}, {"height", b.heightPx}});
    }
    dump["advertising"]["screen"] = {{"showing", adScreen_.IsShowing()},
                                     {"network", adScreen_.IsShowing() ? adScreen_.Card().network : ""},
                                     {"kind", adScreen_.IsShowing() ? adScreen_.Card().kind : ""},
                                     {"banners", banners}};
    return dump;
}

} // namespace DressUpApp
