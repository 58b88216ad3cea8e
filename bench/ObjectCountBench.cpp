// Loading and tearing down scenes of many plain objects: every step per object must cost the
// same at 300,000 objects as at 10,000 (time per object is the figure to compare).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/runtime/ComponentRegistry.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/World.h"

namespace {

enum class Shape { Flat, Parented };

// `count` objects: side by side at the top, or each naming one of a hundred holders as its
// "parent" (the holders count too).
std::string ObjectScene(int count, Shape shape)
{
    std::string json = R"({"objects": [)";
    int holders = shape == Shape::Parented ? 100 : 0;
    // A comma follows each holder, so a parented scene needs a count above 100 to have an object
    // after the last one.
    for (int i = 0; i < holders; ++i) json += R"({"id": "h)" + std::to_string(i) + R"(", "name": "Holder"},)";
    for (int i = holders; i < count; ++i) {
        json += R"({"name": "O)" + std::to_string(i) + R"(", "position": [1, 2, 0])";
        // Object 250 goes under h50. With 10,000 objects, 9,900 are shared out, 99 to a holder.
        if (shape == Shape::Parented) json += R"(, "parent": "h)" + std::to_string(i % holders) + "\"";
        // The last object gets no comma, which JSON would not allow before the closing bracket.
        json += i + 1 < count ? "}," : "}";
    }
    return json + "]}";
}

// Either the World is destroyed with the scene still in it, or the scene is first taken out of a
// living World.
enum class Teardown { WithTheWorld, UnloadScene };

// The scene text is built once before the loop, so making it counts in neither time. The steady
// clock splits each round into loading and teardown, which the benchmark's own time would give
// only as a sum.
void LoadAndTearDown(benchmark::State& state, Shape shape, Teardown teardown)
{
    Platform::Log::SetStandardErrorEnabled(false);
    const int count = int(state.range(0));
    const std::string scene = ObjectScene(count, shape);
    // Stays empty, as the generated objects have no components to look up.
    Platform::ComponentRegistry registry;
    double loadSeconds = 0, teardownSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto world = std::make_unique<Platform::World>();
        Platform::SceneLoader loader(*world, registry);
        auto result = loader.LoadBuffer(scene, "objects.json");
        if (!result.Ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        // Ends the loading time and starts the teardown time, so no work falls between the two.
        auto loaded = std::chrono::steady_clock::now();
        if (teardown == Teardown::UnloadScene) {
            world->UnloadScene(result.scene);
            world->RunFrame(); // destroyed at the end of the frame
        }
        // Counted in both variants: the whole teardown for WithTheWorld, and what remains of the
        // World after UnloadScene.
        world.reset();
        auto end = std::chrono::steady_clock::now();
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
        teardownSeconds += std::chrono::duration<double>(end - loaded).count();
    }
    const double iterations = double(state.iterations());
    state.counters["objects"] = count;
    state.counters["load_ms"] = 1e3 * loadSeconds / iterations;
    state.counters["teardown_ms"] = 1e3 * teardownSeconds / iterations;
    // Seconds to nanoseconds, per round and per object: 0.02 s a round for 10,000 objects gives
    // 2,000 ns.
    state.counters["ns_per_object"] = 1e9 * (loadSeconds + teardownSeconds) / iterations / count;
}

void BM_LoadAndTearDownFlatObjects(benchmark::State& state) { LoadAndTearDown(state, Shape::Flat, Teardown::WithTheWorld); }
void BM_LoadAndUnloadFlatObjects(benchmark::State& state) { LoadAndTearDown(state, Shape::Flat, Teardown::UnloadScene); }
void BM_LoadAndTearDownParentedObjects(benchmark::State& state)
{
    LoadAndTearDown(state, Shape::Parented, Teardown::WithTheWorld);
}

// Each Arg reaches LoadAndTearDown as state.range(0), the number of objects.
BENCHMARK(BM_LoadAndTearDownFlatObjects)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndUnloadFlatObjects)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndTearDownParentedObjects)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

} // namespace
