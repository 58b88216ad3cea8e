/*
 * Sets up the game on an SDL window in a temporary folder and steps it frame by frame. The backend
 * must exist before the game that takes it over, and be attached to the game's World before the
 * scene loads.
 */
#include "BenchWindow.h"

#include <cstdlib>
#include <filesystem>

#include "platform/runtime/Log.h"

BenchWindowGame::BenchWindowGame(Platform::SdlBackendSettings settings, bool showAdvertising)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dressup-bench-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so pattern holds the folder's path afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    dataDir_ = pattern;
    Platform::Log::SetStandardErrorEnabled(false);
    settings.contentDir = DRESSUP_CONTENT_DIR;
    settings.cacheDir = dataDir_ + "/cache";
    auto backend = std::make_unique<Platform::SdlBackend>(settings);
    if (!backend->Error().empty()) std::abort();
    // The game owns the backend after the move below; this plain pointer is valid only as long as
    // game_ lives.
    backend_ = backend.get();
    DressUpApp::Options options;
    options.dataDir = dataDir_;
    game_ = std::make_unique<DressUpApp::GameApp>(options, std::move(backend));
    backend_->Attach(game_->World());
    if (showAdvertising) backend_->ShowOverlay(game_->AdScreen());
    if (!game_->LoadScene()) std::abort();
}

BenchWindowGame::~BenchWindowGame()
{
    // The game goes first, so that nothing of it still uses the folder when it is removed.
    game_.reset();
    std::filesystem::remove_all(dataDir_);
    Platform::Log::SetStandardErrorEnabled(true);
}

void BenchWindowGame::Frame()
{
    Platform::World& world = game_->World();
    backend_->BeginFrame(world);
    world.RunFrame(backend_->FrameDelta());
    backend_->EndFrame(world);
}

void BenchWindowGame::FramesUntil(double seconds)
{
    while (game_->World().time.realtimeSinceStartup < seconds) Frame();
}
