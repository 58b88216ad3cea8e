#pragma once
// The shipped game in a window, started as the executable starts it, for the window benchmarks:
// a data folder of its own (removed afterwards), the log kept off the terminal, frames run as
// the window's loop runs them.

#include <memory>
#include <string>

#include "app/GameApp.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "targets/desktop/DesktopTarget.h"

class BenchWindowGame {
public:
    // `settings` says the window's size and presenting; the content and cache folders are set
    // here. Aborts if the window or the scene cannot be made: a benchmark has no figure then.
    explicit BenchWindowGame(Platform::SdlBackendSettings settings, bool showAdvertising = false);
    ~BenchWindowGame();
    BenchWindowGame(const BenchWindowGame&) = delete;
    BenchWindowGame& operator=(const BenchWindowGame&) = delete;

    void Frame();
    // Frames until `seconds` of real time have passed since start-up.
    void FramesUntil(double seconds);
    Platform::SdlBackend& Backend() { return *backend_; }
    DressUpApp::GameApp& Game() { return *game_; }
    Platform::World& World() { return game_->World(); }

private:
    std::string dataDir_;
    Platform::SdlBackend* backend_ = nullptr;
    std::unique_ptr<DressUpApp::GameApp> game_;
};
