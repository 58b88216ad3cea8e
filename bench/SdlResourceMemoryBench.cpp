// Resident memory of the shipped scene in the desktop window: after start, and after every item
// of the catalogue has been put on and taken off again (each drawn for a few frames). Item art
// that is no longer worn should leave memory, so the two figures should stay close.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "dressup/GameDressUp.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "targets/desktop/DesktopTarget.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/Log.h"

namespace {

using Tovi::SlotDecorator::EquippableItem;
using Tovi::SlotDecorator::GameDressUp;

// Resident set in MiB, after handing freed heap back to the system so that the figure shows
// what is still held rather than what the allocator keeps for later.
double ResidentMiB()
{
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SdlResidentMemoryTryingOnEveryItem(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Platform::Log::SetStandardErrorEnabled(false);
    std::string dataDir = (std::filesystem::temp_directory_path() / "dressup-bench-XXXXXX").string();
    if (!mkdtemp(dataDir.data())) std::abort();
    double atStart = 0, afterAll = 0, peak = 0;
    size_t items = 0, loadedAtStart = 0, loadedAfter = 0;
    for (auto _ : state) {
        Platform::SdlBackendSettings settings;
        settings.vsync = false;
        settings.contentDir = DRESSUP_CONTENT_DIR;
        DressUpApp::Options options;
        options.dataDir = dataDir;
        DressUpApp::GameApp game(options, Platform::DesktopTarget({settings, false, false}));
        if (!game.Error().empty()) std::abort();
        Platform::SdlBackend* window = &Platform::DesktopTarget::WindowOf(game.Bundle());
        if (!game.LoadScene()) std::abort();
        Platform::World& world = game.World();
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                window->BeginFrame(world);
                world.RunFrame(window->FrameDelta());
                window->EndFrame(world);
            }
        };
        // Past the first frames' stand-in sizes, which the texture cache lets go after a while.
        frames(90);
        atStart = ResidentMiB();
        loadedAtStart = world.resources->LoadedCount();
        auto* controller = world.FindObjectOfType<GameDressUp>();
        if (!controller) std::abort();
        std::vector<Platform::Ref<EquippableItem>> templates;
        for (const auto& t : world.Templates())
            if (auto* item = t->GetComponent<EquippableItem>()) templates.emplace_back(item);
        items = templates.size();
        for (auto& item : templates) {
            controller->ToggleItemEquippedState(item.Get()); // on
            frames(2);
            controller->ToggleItemEquippedState(item.Get()); // off, unless its slot cannot be empty
            frames(2);
            peak = std::max(peak, ResidentMiB());
        }
        controller->OnBtnResetPressed();
        frames(90); // past the unload throttle and the texture cache's keeping time
        afterAll = ResidentMiB();
        loadedAfter = world.resources->LoadedCount();
    }
    state.counters["items"] = double(items);
    state.counters["picturesAtStart"] = double(loadedAtStart);
    state.counters["picturesAfter"] = double(loadedAfter);
    state.counters["startMiB"] = atStart;
    state.counters["afterEveryItemMiB"] = afterAll;
    state.counters["peakMiB"] = peak;
    state.counters["growthPercent"] = atStart > 0 ? (afterAll - atStart) / atStart * 100 : 0;
    std::filesystem::remove_all(dataDir);
    Platform::Log::SetStandardErrorEnabled(true);
}
BENCHMARK(BM_SdlResidentMemoryTryingOnEveryItem)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
