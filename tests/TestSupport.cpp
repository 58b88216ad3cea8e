#include "TestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/AdsComponents.h"
#include "unlock/UnlockComponents.h"

namespace TestSupport {

LogCapture::LogCapture()
{
    sink_ = Platform::Log::AddSink([this](Platform::LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Platform::Log::RemoveSink(sink_); }

std::vector<std::string> LogCapture::Lines(Platform::LogLevel level) const
{
    std::vector<std::string> found;
    for (const LogLine& line : lines_)
        if (line.level == level) found.push_back(line.text);
    return found;
}

std::string MakeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dressup-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    return pattern;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

Game::Game(const std::string& settingsFile)
{
    dataDir = MakeTempDir();
    if (!settingsFile.empty()) WriteFile(dataDir + "/settings.json", settingsFile);
    // Each Game is a run of the app of its own.
    ResetAdvertisingForNewRun();
    ResetUnlockingForNewRun();
    DressUpApp::RegisterAllComponents(registry_);
    app_.persistentDataPath = dataDir;
    settings_ = std::make_unique<Platform::SettingsStore>(dataDir + "/settings.json");
    world_ = std::make_unique<Platform::World>();
    app_.InstallInto(*world_);
    world_->settings = settings_.get();
    world_->resources = &resources_;
}

Game::~Game()
{
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

void Game::Load(const std::string& json)
{
    std::string error = TryLoad(json);
    ASSERT_EQ(error, "");
}

std::string Game::TryLoad(const std::string& json, bool create)
{
    Platform::SceneLoader loader(*world_, registry_);
    return loader.LoadBuffer(json, "test.json", create).error;
}

void Game::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        world_->input.BeginFrame();
        world_->RunFrame();
    }
}

Platform::SceneObject& Game::Object(const std::string& path) const
{
    Platform::SceneObject* found = nullptr;
    std::function<void(Platform::SceneObject&)> walk = [&](Platform::SceneObject& o) {
        if (o.Path() == path) found = &o;
        for (size_t i = 0; i < o.ChildCount() && !found; ++i) walk(*o.GetChild(i));
    };
    for (Platform::SceneObject* root : world_->Roots()) walk(*root);
    if (!found)
        for (const auto& t : world_->Templates()) walk(*t);
    if (!found) throw std::runtime_error("no object at " + path);
    return *found;
}

} // namespace TestSupport
