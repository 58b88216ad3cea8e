// Window frames as a player sees them: the shipped scene after its banner shows, upright and
// sideways, with and without a star effect on. On the display there is (the offscreen driver
// without one) and with the renderer the game picks, unless SDL_VIDEODRIVER or
// SDL_RENDER_DRIVER say otherwise.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "BenchScenes.h"
#include "BenchWindow.h"
#include "app/GameApp.h"
#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/runtime/Log.h"
#include "shell/vfxController.h"

namespace {

class PlayerWindow {
public:
    PlayerWindow(int width, int height, bool stars, bool presentEveryFrame = true)
        : game_((UseDisplayOrOffscreen(), Settings(width, height, presentEveryFrame)), true)
    {
        // Until a banner shows (the networks start, then load it), within a minute of game time.
        Platform::World& world = game_.World();
        while (!BannerShows() && world.time.realtimeSinceStartup < 60) Frame();
        if (stars)
            if (auto* effects = world.FindObjectOfType<vfxController>()) effects->ChangedStarImage(0);
        // The opening glide done, every star of the row lit, the pictures made.
        game_.FramesUntil(world.time.realtimeSinceStartup + 3);
        game_.Backend().WaitForPictures();
        for (int i = 0; i < 5; ++i) Frame();
    }
    bool BannerShows()
    {
        for (size_t i = 0; i < Platform::SimAdScreen::BannerSlots; ++i)
            if (game_.Game().AdScreen().Banners()[i].visible) return true;
        return false;
    }
    void Frame() { game_.Frame(); }
    Platform::SdlBackend& Backend() { return game_.Backend(); }

private:
    static void UseDisplayOrOffscreen()
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    static Platform::SdlBackendSettings Settings(int width, int height, bool presentEveryFrame)
    {
        Platform::SdlBackendSettings settings;
        settings.windowWidth = width;
        settings.windowHeight = height;
        settings.vsync = false;
        settings.presentEveryFrame = presentEveryFrame;
        return settings;
    }
    BenchWindowGame game_;
};

// Arguments: sideways (1280 x 720) or upright, a star effect on or not.
void BM_SdlPlayerFrame(benchmark::State& state)
{
    const bool sideways = state.range(0) != 0, stars = state.range(1) != 0;
    PlayerWindow window(sideways ? 1280 : 720, sideways ? 720 : 1280, stars);
    const long before = Bench::Allocations();
    for (auto _ : state) window.Frame();
    const long allocations = Bench::Allocations() - before;
    state.counters["banner"] = window.BannerShows() ? 1 : 0;
    state.counters["drawCalls"] = double(window.Backend().LastFrameDrawCount());
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["process_peak_rss_MB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_SdlPlayerFrame)->ArgNames({"sideways", "stars"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// A frame of a still screen where the loop still runs (a run that counts frames): the scene's
// frame and the draw list built, found the same as the one shown, nothing drawn or presented.
void BM_SdlStillFrameNotDrawn(benchmark::State& state)
{
    PlayerWindow window(720, 1280, false, false);
    const size_t presents = window.Backend().PresentCount();
    for (auto _ : state) window.Frame();
    state.counters["presents"] = double(window.Backend().PresentCount() - presents);
}
BENCHMARK(BM_SdlStillFrameNotDrawn)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

double WallSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double CpuSeconds()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The game as it runs for a player (its own frame loop, vsync, the renderer it picks), left
// alone: presents a second and the share of a core the whole process takes over ten seconds
// after the first screen has settled. Argument: the music on (through SDL's audio device) or
// the game silent.
void BM_SdlStillScreenIdle(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Platform::Log::SetStandardErrorEnabled(false);
    for (auto _ : state) {
        char pattern[] = "/tmp/dressup-idle-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        const std::string dataDir = pattern;
        {
            std::ofstream(dataDir + "/replay.txt") << "until 6s\nuntil 16s\n";
            Platform::SdlBackendSettings settings;
            settings.contentDir = DRESSUP_CONTENT_DIR;
            settings.cacheDir = dataDir + "/cache";
            auto backend = std::make_unique<Platform::SdlBackend>(settings);
            if (!backend->Error().empty()) std::abort();
            Platform::SdlBackend& window = *backend;
            std::unique_ptr<Platform::AudioDevice> audio;
            if (state.range(0) != 0) audio = std::make_unique<Platform::SdlAudioDevice>(DRESSUP_CONTENT_DIR);
            DressUpApp::Options options;
            options.dataDir = dataDir;
            options.replay = dataDir + "/replay.txt";
            DressUpApp::GameApp game(options, std::move(backend), std::move(audio));
            window.Attach(game.World());
            window.ShowOverlay(game.AdScreen());
            if (!game.LoadScene()) std::abort();
            double cpuAt = 0, wallAt = 0;
            size_t presentsAt = 0, framesAt = 0;
            bool marked = false;
            game.afterFrame = [&](const Platform::World& w) {
                if (marked || w.time.time < 6) return;
                marked = true;
                cpuAt = CpuSeconds();
                wallAt = WallSeconds();
                presentsAt = window.PresentCount();
                framesAt = w.time.frameCount;
            };
            game.Run();
            const double wall = WallSeconds() - wallAt;
            state.counters["presents_per_s"] = double(window.PresentCount() - presentsAt) / wall;
            state.counters["frames_per_s"] = double(game.World().time.frameCount - framesAt) / wall;
            state.counters["cpu_percent"] = 100 * (CpuSeconds() - cpuAt) / wall;
            state.counters["presents_before"] = double(presentsAt);
            state.SetIterationTime(wall);
        }
        std::filesystem::remove_all(dataDir);
    }
    Platform::Log::SetStandardErrorEnabled(true);
}
BENCHMARK(BM_SdlStillScreenIdle)->ArgName("music")->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
