// The dress-up screen: selecting a large group on a warm panel, and one idle frame, without
// advertising and with both simulated networks.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>

#include "ads/fallback/OstraAdsIniter.h"
#include "ads/fallback/OstraAdsReward.h"
#include "ads/primary/CarefulRewardAdmobAds.h"
#include "app/GameApp.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "dressup/GameDressUp.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/ui/Button.h"

// Every heap allocation of this process is counted, so a frame can be shown to make none.
// GCC sees these replacements inlined into library code and wrongly calls free() mismatched.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> allocations{0};
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Json = nlohmann::json;
using namespace Tovi::SlotDecorator;

struct Screen {
    Platform::ComponentRegistry registry;
    Platform::World world;
    GameDressUp* controller = nullptr;
    explicit Screen(const std::string& scene)
    {
        Platform::Log::SetStandardErrorEnabled(false);
        DressUpApp::RegisterAllComponents(registry);
        Platform::SceneLoader loader(world, registry);
        auto result = loader.LoadBuffer(scene, "bench.json");
        if (!result.Ok()) std::abort();
        controller = world.FindObjectOfType<GameDressUp>();
    }
};

std::string ShippedScene() { return Json::parse(std::ifstream(DressUpApp::ShippedScene())).dump(); }

void BM_SelectGroupOf40Items(benchmark::State& state)
{
    Json scene = Json::parse(ShippedScene());
    Json items = Json::array();
    // Forty buttons of whatever the catalogue holds first.
    for (int i = 0; i < 40; ++i) items.push_back(scene["templates"][size_t(i) % scene["templates"].size()]["id"]);
    Json* found = nullptr;
    for (Json& o : scene["objects"])
        if (o["name"] == "Catalogue") found = &o["children"];
    auto& catalogue = *found;
    catalogue.push_back({{"id", "group_big"}, {"name", "Big"}, {"components", {{{"type", "EquippableItemGroup"}, {"icon", catalogue[0]["components"][0]["icon"]}, {"items", items}}}}});
    catalogue[0]["components"][0]["groups"].push_back("group_big");
    Screen screen(scene.dump());
    Platform::SceneObject* button = screen.controller->ItemGroupButtons().back().Get();
    button->GetComponent<Platform::Button>()->Press(); // grows the pool to 40
    screen.world.RunFrame();
    const size_t objects = Platform::Object::LiveCount();
    for (auto _ : state) screen.controller->OnItemGroupBtnPressed(button);
    state.counters["objects_created"] = double(Platform::Object::LiveCount()) - double(objects);
}
BENCHMARK(BM_SelectGroupOf40Items)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrameOfTheShippedScene(benchmark::State& state)
{
    Screen screen(ShippedScene());
    for (int i = 0; i < 120; ++i) screen.world.RunFrame(); // the opening glide ends
    long before = allocations.load();
    for (auto _ : state) {
        screen.world.input.BeginFrame();
        screen.world.RunFrame();
    }
    state.counters["allocations_per_frame"] = double(allocations.load() - before) / double(state.iterations());
}
BENCHMARK(BM_SteadyFrameOfTheShippedScene)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The shipped scene in a headless run of the app, with both simulated networks: the primary
// rewarded ad loaded and its loop stepping every frame, the fallback network started beside
// it with its ads loaded and its banner up. Set `nothingFills` for networks that never fill,
// whose loops keep retrying: those frames include the retries' requests and reports.
void SteadyFrameWithAdvertising(benchmark::State& state, bool nothingFills)
{
    Platform::Log::SetStandardErrorEnabled(false);
    DressUpApp::Options options;
    options.headless = true;
    char dir[] = "/tmp/dressup-bench-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    options.dataDir = dir;
    options.ads = nothingFills ? "no_fill" : "fast";
    DressUpApp::GameApp app(options, std::make_unique<Platform::HeadlessBackend>());
    if (!app.Error().empty() || !app.LoadScene()) std::abort();
    Platform::World& world = app.World();
    for (int i = 0; i < 120; ++i) world.RunFrame();
    if (OstraAdsIniter* fallback = OstraAdsIniter::inst(world)) fallback->InitializeAds();
    for (int i = 0; i < 600; ++i) world.RunFrame(); // everything has loaded or failed at least once
    if (!nothingFills && (!CarefulRewardAdmobAds::instance->IsReadyToShow() || !OstraAdsReward::Inst(world)->IsReadyToShow()))
        std::abort();
    long before = allocations.load();
    for (auto _ : state) {
        world.input.BeginFrame();
        world.RunFrame();
    }
    state.counters["allocations_per_frame"] = double(allocations.load() - before) / double(state.iterations());
    std::system(("rm -rf '" + std::string(dir) + "'").c_str());
}

void BM_SteadyFrameWithBothNetworks(benchmark::State& state) { SteadyFrameWithAdvertising(state, false); }
BENCHMARK(BM_SteadyFrameWithBothNetworks)->Unit(benchmark::kMicrosecond);

void BM_FrameWithBothNetworksRetrying(benchmark::State& state) { SteadyFrameWithAdvertising(state, true); }
BENCHMARK(BM_FrameWithBothNetworksRetrying)->Unit(benchmark::kMicrosecond);

} // namespace
