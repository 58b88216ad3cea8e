// The desktop window: one whole frame of the shipped scene in an offscreen window with the
// software renderer, the same draw calls issued alone (so the difference is what our scene walk
// costs), and the time from starting the executable to its first presented frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "BenchScenes.h"
#include "BenchWindow.h"
#include "app/GameApp.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/runtime/Log.h"

extern char** environ;

// Under callgrind (--collect-atstart=no) only the measured frames are counted: instruction
// counts are what stays comparable on a busy machine.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MEASURED(...) CALLGRIND_TOGGLE_COLLECT; __VA_ARGS__; CALLGRIND_TOGGLE_COLLECT
#else
#define MEASURED(...) __VA_ARGS__
#endif

namespace {

// Unless the caller picked others: no display needed, and the renderer every machine has.
void UseOffscreenDrivers()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

std::string TempDataDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dressup-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// The game's picture cache in a folder of the benchmark's own, so that what the user's cache
// happens to hold changes no figure (and no run writes into it).
class ScopedCacheHome {
public:
    explicit ScopedCacheHome(const std::string& folder)
    {
        const char* before = std::getenv("XDG_CACHE_HOME");
        hadOne = before != nullptr;
        if (before) previous = before;
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~ScopedCacheHome()
    {
        if (hadOne) setenv("XDG_CACHE_HOME", previous.c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
    }
    ScopedCacheHome(const ScopedCacheHome&) = delete;
    ScopedCacheHome& operator=(const ScopedCacheHome&) = delete;

private:
    std::string previous;
    bool hadOne = false;
};

// Runs the game's executable with `args`, its output thrown away. The most memory it held, in
// kilobytes, or -1 when it did not run to a clean exit.
long RunGame(std::vector<std::string> args)
{
    args.insert(args.begin(), DRESSUP_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    struct rusage usage {};
    bool ran = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0 && wait4(pid, &status, 0, &usage) == pid &&
               WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    return ran ? long(usage.ru_maxrss) : -1;
}

// The shipped scene in a window, frames as fast as they come.
class Window {
public:
    explicit Window(int warmFrames = 10) : game_((UseOffscreenDrivers(), Settings()))
    {
        // Textures rasterised, layouts settled; more than the opening camera glide takes, and
        // past the ad networks' start-up, whose first loads report at about 2.6 s (phone profile).
        for (int i = 0; i < warmFrames; ++i) Frame();
        if (warmFrames > 1) game_.FramesUntil(3);
    }
    void Frame() { game_.Frame(); }
    Platform::SdlBackend& Backend() { return game_.Backend(); }

private:
    static Platform::SdlBackendSettings Settings()
    {
        Platform::SdlBackendSettings settings;
        settings.vsync = false;
        settings.presentEveryFrame = true; // what a frame costs to draw, moving or not
        return settings;
    }
    BenchWindowGame game_;
};

void BM_SdlFrameOfTheShippedScene(benchmark::State& state)
{
    Window window;
    long before = Bench::Allocations();
    MEASURED(for (auto _ : state) window.Frame());
    // Read before the counters are set: adding one to their map allocates too.
    const long allocations = Bench::Allocations() - before;
    state.counters["drawCalls"] = double(window.Backend().LastFrameDrawCount());
    // Through operator new: the game's own code and the C++ library, not SDL's mallocs.
    state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_SdlFrameOfTheShippedScene)->Unit(benchmark::kMillisecond);

void BM_SdlSameDrawCallsAlone(benchmark::State& state)
{
    Window window;
    MEASURED(for (auto _ : state) window.Backend().PresentLastFrameCallsOnly());
    state.counters["drawCalls"] = double(window.Backend().LastFrameDrawCount());
}
BENCHMARK(BM_SdlSameDrawCallsAlone)->Unit(benchmark::kMillisecond);

// The executable from its start until it quits after presenting one frame, with the picture
// cache of an earlier run (warm) or an empty one (cold). Also the most memory it held.
void StartToFirstFrame(benchmark::State& state, bool warm)
{
    UseOffscreenDrivers();
    std::string dataDir = TempDataDir();
    const std::string cache = dataDir + "/xdg-cache";
    ScopedCacheHome cacheHome(cache);
    long peakKb = 0;
    auto run = [&]() -> bool {
        long kb = RunGame({"--frames", "1", "--no-vsync", "--data-dir", dataDir});
        peakKb = std::max(peakKb, kb);
        return kb >= 0;
    };
    if (warm && !run()) state.SkipWithError("dressup --frames 1 did not run");
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            std::filesystem::remove_all(cache);
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        if (!run()) {
            state.SkipWithError("dressup --frames 1 did not run");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["peak_rss_MB"] = double(peakKb) / 1024;
    std::filesystem::remove_all(dataDir);
}
void BM_SdlStartToFirstFrameColdCache(benchmark::State& state) { StartToFirstFrame(state, false); }
void BM_SdlStartToFirstFrameWarmCache(benchmark::State& state) { StartToFirstFrame(state, true); }
BENCHMARK(BM_SdlStartToFirstFrameColdCache)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlStartToFirstFrameWarmCache)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Peak memory of the game in its window over two seconds of frames.
void BM_SdlPeakMemoryOverTwoSeconds(benchmark::State& state)
{
    UseOffscreenDrivers();
    std::string dataDir = TempDataDir();
    ScopedCacheHome cacheHome(dataDir + "/xdg-cache"); // the first run fills it, the others read it
    long peakKb = 0;
    for (auto _ : state) {
        long kb = RunGame({"--frames", "120", "--data-dir", dataDir});
        if (kb < 0) {
            state.SkipWithError("dressup --frames 120 did not run");
            break;
        }
        peakKb = std::max(peakKb, kb);
    }
    state.counters["peak_rss_MB"] = double(peakKb) / 1024;
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_SdlPeakMemoryOverTwoSeconds)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same inside this process, without starting the executable: window, scene, first frame.
void BM_SdlOpenToFirstFrameInProcess(benchmark::State& state)
{
    for (auto _ : state) {
        Window window(1);
        benchmark::DoNotOptimize(window.Backend().LastFrameDrawCount());
    }
}
BENCHMARK(BM_SdlOpenToFirstFrameInProcess)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
