// Loading and checking a large catalogue, against parsing its JSON alone.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "BenchScenes.h"
#include "app/GameApp.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneLoader.h"

namespace {

const std::string& Scene()
{
    static const std::string scene = Bench::CatalogueScene(1000, 40, 2);
    return scene;
}

void BM_ParseCatalogueJsonOnly(benchmark::State& state)
{
    for (auto _ : state) {
        auto json = nlohmann::json::parse(Scene());
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Scene().size()));
}
BENCHMARK(BM_ParseCatalogueJsonOnly)->Unit(benchmark::kMillisecond);

void BM_LoadAndCheckCatalogue(benchmark::State& state)
{
    Platform::Log::SetStandardErrorEnabled(false);
    Platform::ComponentRegistry registry;
    DressUpApp::RegisterAllComponents(registry);
    for (auto _ : state) {
        // Loading creates the controller, which checks the whole catalogue and dresses the doll.
        auto world = std::make_unique<Platform::World>();
        Platform::SceneLoader loader(*world, registry);
        auto result = loader.LoadBuffer(Scene(), "catalogue.json");
        if (!result.Ok()) state.SkipWithError(result.error.c_str());
        state.PauseTiming(); // the World's teardown is not loading
        world.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Scene().size()));
}
BENCHMARK(BM_LoadAndCheckCatalogue)->Unit(benchmark::kMillisecond);

} // namespace
