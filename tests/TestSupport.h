#pragma once
// A headless World with the game's components registered and the log captured.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "targets/headless/HeadlessTarget.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/World.h"

namespace TestSupport {

struct LogLine {
    Platform::LogLevel level;
    std::string text;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> Lines(Platform::LogLevel level) const;
    std::vector<std::string> Errors() const { return Lines(Platform::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Lines(Platform::LogLevel::Warning); }
    void Clear() { lines_.clear(); }
    const std::vector<LogLine>& All() const { return lines_; }

private:
    int sink_;
    std::vector<LogLine> lines_;
};

// A World set up as the game sets up its own, on the headless target's bundle: its app
// services, clipboard and typing, a settings store in a temporary folder and the shipped
// pictures. The phone's packages are left out but for the advertising networks, when given.
class Game {
public:
    // `settingsFile`: what the settings file holds when the game starts, as after a run
    // that wrote it; `ads`: the advertising stand-ins' profile (none: no networks).
    explicit Game(const std::string& settingsFile = "", const Platform::SimAdsProfile* ads = nullptr);
    ~Game();
    Platform::World& world() { return *world_; }
    Platform::AppServices& app() { return bundle_.App(); }
    Platform::HeadlessBundle& bundle() { return bundle_; }
    Platform::SettingsStore& settings() { return *settings_; }
    Platform::Resources& resources() { return resources_; }
    const Platform::ComponentRegistry& registry() const { return registry_; }
    // Loads scene JSON; fails the test on a load error.
    void Load(const std::string& json);
    // Loads scene JSON and returns the error (empty on success).
    std::string TryLoad(const std::string& json, bool create = true);
    void Frames(int count);
    Platform::SceneObject& Object(const std::string& path) const; // by "A/B/C" path
    std::string dataDir;

private:
    // Outlives the World: its components hold on to the platform's services until they go.
    Platform::HeadlessBundle bundle_;
    Platform::ComponentRegistry registry_;
    // The shipped pictures, as the app loads them by resource name.
    Platform::Resources resources_{DRESSUP_CONTENT_DIR, DressUpApp::ResourcesFolder};
    std::unique_ptr<Platform::SettingsStore> settings_;
    std::unique_ptr<Platform::World> world_;
};

// The stand-ins of a game run on the headless or the desktop target.
inline Platform::SimBundle& StandIns(DressUpApp::GameApp& game) { return static_cast<Platform::SimBundle&>(game.Bundle()); }

std::string MakeTempDir();
// Runs `body` in a child process that cannot read files it does not own (root gives up its
// rights first), and returns what the body reported: empty when all its checks held.
std::string InChildWithoutRights(const std::function<std::string()>& body);

// A folder on a disk that a test can fill up and make room on again: a small tmpfs of its own
// where the test may mount one (root, and the mount allowed), otherwise a plain temporary
// folder whose writes through the game's durable writer fail as on a full disk.
class FullableDisk {
public:
    explicit FullableDisk(size_t bytes = 256 * 1024);
    ~FullableDisk();
    FullableDisk(const FullableDisk&) = delete;
    FullableDisk& operator=(const FullableDisk&) = delete;
    const std::string& Path() const { return path_; }
    bool IsRealDisk() const { return mounted_; }
    // Why there is no real disk, for the test's record.
    const std::string& Why() const { return why_; }
    // Leaves `room` bytes free (about, on a real disk: it is filled with a file of its own).
    void Fill(size_t room = 0);
    void MakeRoom();

private:
    std::string path_, why_;
    bool mounted_ = false;
};
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

} // namespace TestSupport
