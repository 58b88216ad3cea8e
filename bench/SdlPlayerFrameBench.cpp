// Window frames as a player sees them: the shipped scene after its banner shows, upright and
// sideways, with and without a star effect on. On the display there is (the offscreen driver
// without one) and with the renderer the game picks, unless SDL_VIDEODRIVER or
// SDL_RENDER_DRIVER say otherwise.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <SDL.h>
#include <fstream>

#include "BenchScenes.h"
#include "BenchWindow.h"
#include "app/GameApp.h"
#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "targets/desktop/DesktopTarget.h"
#include "platform/replay/Replay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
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
            if (static_cast<Platform::SimBundle&>(game_.Game().Bundle()).AdScreen().Banners()[i].visible) return true;
        return false;
    }
    void Frame() { game_.Frame(); }
    Platform::SdlBackend& Backend() { return game_.Backend(); }
    Platform::World& World() { return game_.World(); }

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

// A finger dragging the item panel to and fro, one move a frame, in a window of a phone's
// pixels (390 x 844 at twice the density): what bench/web_figures.mjs does to the page, so
// that the two stand side by side. From the panel's centre, thirty moves of 16 pixels,
// lifted, then back.
void BM_SdlPlayerFrameWhileDragging(benchmark::State& state)
{
    constexpr int width = 780, height = 1688;
    PlayerWindow window(width, height, false);
    Platform::Vector2 at;
    std::string why;
    if (!Platform::Replay::LocateObject(window.World(), "ItemPanel/ItemScroll", at, why)) return state.SkipWithError(why.c_str());
    const float startX = at.x, y = float(height) - at.y;
    auto finger = [&](Uint32 type, float x) {
        SDL_Event e {};
        e.tfinger.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 1;
        e.tfinger.x = x / float(width);
        e.tfinger.y = y / float(height);
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
    };
    auto* scrollObject = window.World().Find("ItemScroll");
    auto* scroll = scrollObject ? scrollObject->GetComponent<Platform::ScrollRect>() : nullptr;
    if (!scroll) return state.SkipWithError("no item scroll view");
    float least = 1, most = 0;
    long step = 0;
    for (auto _ : state) {
        const int inPass = int(step % 32), direction = (step / 32) % 2 ? -1 : 1;
        if (inPass == 0) finger(SDL_FINGERDOWN, startX);
        else if (inPass <= 30) finger(SDL_FINGERMOTION, startX - float(direction * inPass * 16));
        else finger(SDL_FINGERUP, startX - float(direction * 30 * 16));
        ++step;
        window.Frame();
        least = std::min(least, scroll->HorizontalNormalizedPosition());
        most = std::max(most, scroll->HorizontalNormalizedPosition());
    }
    // How far the panel went: 0 would mean the finger missed it.
    state.counters["scrolled"] = double(most - least);
    state.counters["drawCalls"] = double(window.Backend().LastFrameDrawCount());
}
BENCHMARK(BM_SdlPlayerFrameWhileDragging)->Unit(benchmark::kMillisecond);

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
            DressUpApp::Options options;
            options.dataDir = dataDir;
            options.replay = dataDir + "/replay.txt";
            DressUpApp::GameApp game(options, Platform::DesktopTarget({settings, state.range(0) != 0, true}));
            if (!game.Error().empty()) std::abort();
            Platform::SdlBackend& window = Platform::DesktopTarget::WindowOf(game.Bundle());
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
