// The star effects in the window: a frame of the shipped scene with the sparkle picker's
// first effect on (a crown of stars over the swaying light rays), against the same frame with
// none. Under callgrind (--collect-atstart=no) only the measured frames are counted; the two
// iteration counts (N and 2N) show that nothing but the frames is.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameApp.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/runtime/Log.h"
#include "shell/vfxController.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MEASURED(...) CALLGRIND_TOGGLE_COLLECT; __VA_ARGS__; CALLGRIND_TOGGLE_COLLECT
#else
#define MEASURED(...) __VA_ARGS__
#endif

namespace {

class EffectsWindow {
public:
    EffectsWindow()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string pattern = (std::filesystem::temp_directory_path() / "dressup-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dataDir_ = pattern;
        Platform::Log::SetStandardErrorEnabled(false);
        Platform::SdlBackendSettings settings;
        settings.vsync = false;
        settings.contentDir = DRESSUP_CONTENT_DIR;
        settings.cacheDir = dataDir_ + "/cache";
        auto backend = std::make_unique<Platform::SdlBackend>(settings);
        if (!backend->Error().empty()) std::abort();
        backend_ = backend.get();
        DressUpApp::Options options;
        options.dataDir = dataDir_;
        game_ = std::make_unique<DressUpApp::GameApp>(options, std::move(backend));
        backend_->Attach(game_->World());
        if (!game_->LoadScene()) std::abort();
        // Past the opening glide and the ad networks' first loads (about 2.6 s).
        for (int i = 0; i < 10; ++i) Frame();
        while (game_->World().time.realtimeSinceStartup < 3) Frame();
    }
    ~EffectsWindow()
    {
        game_.reset();
        std::filesystem::remove_all(dataDir_);
        Platform::Log::SetStandardErrorEnabled(true);
    }
    EffectsWindow(const EffectsWindow&) = delete;
    EffectsWindow& operator=(const EffectsWindow&) = delete;

    void Frame()
    {
        Platform::World& world = game_->World();
        backend_->BeginFrame(world);
        world.RunFrame(backend_->FrameDelta());
        backend_->EndFrame(world);
    }
    // The first star family with the light rays, as its button in the picker plays it; its
    // pictures made and all its stars lit.
    bool StartEffects()
    {
        auto* vfx = game_->World().FindObjectOfType<vfxController>();
        if (!vfx) return false;
        vfx->ChangedStarImage(0);
        const double until = game_->World().time.realtimeSinceStartup + 2;
        while (game_->World().time.realtimeSinceStartup < until) Frame();
        return true;
    }
    Platform::SdlBackend& Backend() { return *backend_; }

private:
    std::string dataDir_;
    Platform::SdlBackend* backend_ = nullptr;
    std::unique_ptr<DressUpApp::GameApp> game_;
};

void SteadyFrames(benchmark::State& state, bool effects)
{
    EffectsWindow window;
    if (effects && !window.StartEffects()) return state.SkipWithError("no effects controller");
    MEASURED(for (auto _ : state) window.Frame());
    state.counters["drawCalls"] = double(window.Backend().LastFrameDrawCount());
}
void BM_SdlFrameWithoutEffects(benchmark::State& state) { SteadyFrames(state, false); }
void BM_SdlFrameWithStarEffects(benchmark::State& state) { SteadyFrames(state, true); }
BENCHMARK(BM_SdlFrameWithoutEffects)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlFrameWithoutEffects)->Iterations(240)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlFrameWithStarEffects)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlFrameWithStarEffects)->Iterations(240)->Unit(benchmark::kMillisecond);

} // namespace
