// The star effects in the window: a frame of the shipped scene with the sparkle picker's
// first effect on (a crown of stars over the swaying light rays), against the same frame with
// none. Under callgrind (--collect-atstart=no) only the measured frames are counted; the two
// iteration counts (N and 2N) show that nothing but the frames is.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchWindow.h"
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
    EffectsWindow() : game_((UseSoftwareOffscreen(), Settings()))
    {
        // Past the opening glide and the ad networks' first loads (about 2.6 s).
        for (int i = 0; i < 10; ++i) Frame();
        game_.FramesUntil(3);
    }

    void Frame() { game_.Frame(); }
    // The first star family with the light rays, as its button in the picker plays it; its
    // pictures made and all its stars lit.
    bool StartEffects()
    {
        auto* vfx = game_.World().FindObjectOfType<vfxController>();
        if (!vfx) return false;
        vfx->ChangedStarImage(0);
        game_.FramesUntil(game_.World().time.realtimeSinceStartup + 2);
        return true;
    }
    Platform::SdlBackend& Backend() { return game_.Backend(); }

private:
    static void UseSoftwareOffscreen()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    static Platform::SdlBackendSettings Settings()
    {
        Platform::SdlBackendSettings settings;
        settings.vsync = false;
        settings.presentEveryFrame = true; // a still frame would otherwise not be drawn at all
        return settings;
    }
    BenchWindowGame game_;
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
