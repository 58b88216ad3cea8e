// The dress-up screen: selecting a large group on a warm panel, and one idle frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "BenchScenes.h"
#include "app/GameApp.h"
#include "dressup/GameDressUp.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"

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
    int presses = 0;
    for (auto _ : state) {
        screen.controller->OnItemGroupBtnPressed(button);
        // A player's presses have frames between them, which retire the stopped camera glides.
        if (++presses % 16 == 0) {
            state.PauseTiming();
            screen.world.RunFrame();
            state.ResumeTiming();
        }
    }
    state.counters["objects_created"] = double(Platform::Object::LiveCount()) - double(objects);
}
BENCHMARK(BM_SelectGroupOf40Items)->Unit(benchmark::kMicrosecond);

// The frames of a screen left alone, with the heap allocations they make.
void MeasureSteadyFrames(benchmark::State& state, Screen& screen)
{
    long before = Bench::Allocations();
    for (auto _ : state) {
        screen.world.input.BeginFrame();
        screen.world.RunFrame();
    }
    state.counters["allocations_per_frame"] = double(Bench::Allocations() - before) / double(state.iterations());
}

void BM_SteadyFrameOfTheShippedScene(benchmark::State& state)
{
    Screen screen(ShippedScene());
    for (int i = 0; i < 120; ++i) screen.world.RunFrame(); // the opening glide ends
    MeasureSteadyFrames(state, screen);
}
BENCHMARK(BM_SteadyFrameOfTheShippedScene)->Unit(benchmark::kMicrosecond);

} // namespace

// ---- the shipped catalogue made larger (scripts/make_bench_catalogue.py) --------------------

namespace {

// The largest group of the first list, selected; its button.
Platform::SceneObject* LargestGroupButton(Screen& screen)
{
    Platform::SceneObject* largest = nullptr;
    size_t most = 0;
    for (const auto& button : screen.controller->ItemGroupButtons()) {
        if (!button || !button->IsActiveInHierarchy()) continue;
        screen.controller->OnItemGroupBtnPressed(button.Get());
        if (screen.controller->ItemsInSelectedGroup().size() > most) {
            most = screen.controller->ItemsInSelectedGroup().size();
            largest = button.Get();
        }
    }
    if (largest) screen.controller->OnItemGroupBtnPressed(largest);
    return largest;
}

// Every group of the first list viewed once (the largest one's buttons stay pooled), then the
// first group, as a player who looked around would leave it.
void BM_SteadyFrameOfTheCatalogue(benchmark::State& state)
{
    const int times = int(state.range(0));
    Screen screen(Bench::ShippedScene(times));
    for (const auto& button : screen.controller->ItemGroupButtons())
        if (button && button->IsActiveInHierarchy()) screen.controller->OnItemGroupBtnPressed(button.Get());
    screen.controller->OnItemGroupBtnPressed(screen.controller->ItemGroupButtons()[0].Get());
    for (int i = 0; i < 120; ++i) screen.world.RunFrame();
    MeasureSteadyFrames(state, screen);
    state.counters["buttons"] = double(screen.controller->btnItems.size());
}
BENCHMARK(BM_SteadyFrameOfTheCatalogue)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same with the catalogue's groups copied instead of its items: as many groups again in
// each tab, each of the same few items.
void BM_SteadyFrameOfManyGroups(benchmark::State& state)
{
    const int times = int(state.range(0));
    Screen screen(Bench::ShippedSceneWithGroups(times));
    for (const auto& button : screen.controller->ItemGroupButtons())
        if (button && button->IsActiveInHierarchy()) screen.controller->OnItemGroupBtnPressed(button.Get());
    screen.controller->OnItemGroupBtnPressed(screen.controller->ItemGroupButtons()[0].Get());
    for (int i = 0; i < 120; ++i) screen.world.RunFrame();
    MeasureSteadyFrames(state, screen);
    state.counters["groups"] = double(screen.controller->ItemGroupButtons().size());
}
BENCHMARK(BM_SteadyFrameOfManyGroups)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The largest group's panel scrolled from end to end and back, so that every one of its
// buttons has been shown (and its components made): hidden again, they should cost nothing.
void BM_SteadyFrameAfterScrollingThroughTheCatalogue(benchmark::State& state)
{
    const int times = int(state.range(0));
    Screen screen(Bench::ShippedScene(times));
    if (!LargestGroupButton(screen)) return state.SkipWithError("no group");
    auto* scroll = screen.world.Find("ItemScroll") ? screen.world.Find("ItemScroll")->GetComponent<Platform::ScrollRect>() : nullptr;
    if (!scroll) return state.SkipWithError("no item scroll view");
    const int steps = int(screen.controller->ItemsInSelectedGroup().size());
    for (int i = 0; i <= steps; ++i) {
        scroll->SetHorizontalNormalizedPosition(float(i) / float(steps));
        screen.world.RunFrame();
    }
    scroll->SetHorizontalNormalizedPosition(0);
    for (int i = 0; i < 120; ++i) screen.world.RunFrame();
    MeasureSteadyFrames(state, screen);
    state.counters["buttons"] = double(screen.controller->btnItems.size());
}
BENCHMARK(BM_SteadyFrameAfterScrollingThroughTheCatalogue)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The largest group of the first list: 13 to 15 items in the shipped catalogue, a hundred
// times that at a hundred times.
void BM_SelectGroupOfTheCatalogue(benchmark::State& state)
{
    const int times = int(state.range(0));
    Screen screen(Bench::ShippedScene(times));
    Platform::SceneObject* hats = LargestGroupButton(screen);
    if (!hats) return state.SkipWithError("no group");
    screen.world.RunFrame();
    int presses = 0;
    for (auto _ : state) {
        screen.controller->OnItemGroupBtnPressed(hats);
        // A player's presses have frames between them, which retire the stopped camera glides.
        if (++presses % 16 == 0) {
            state.PauseTiming();
            screen.world.RunFrame();
            state.ResumeTiming();
        }
    }
    state.counters["items"] = double(screen.controller->ItemsInSelectedGroup().size());
}
BENCHMARK(BM_SelectGroupOfTheCatalogue)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// A tap on an item button among the largest group's buttons: on, then off again, and so on.
void BM_TapItemButtonOfTheCatalogue(benchmark::State& state)
{
    const int times = int(state.range(0));
    Screen screen(Bench::ShippedScene(times));
    if (!LargestGroupButton(screen)) return state.SkipWithError("no group");
    screen.world.RunFrame();
    Platform::Button* button = screen.controller->btnItems[3]->GetComponent<Platform::Button>();
    if (!button) return state.SkipWithError("no button on the item");
    int taps = 0;
    for (auto _ : state) {
        button->Press();
        // The taken-off copies go at the end of a frame.
        if (++taps % 64 == 0) {
            state.PauseTiming();
            screen.world.RunFrame();
            state.ResumeTiming();
        }
    }
    state.counters["buttons"] = double(screen.controller->btnItems.size());
}
BENCHMARK(BM_TapItemButtonOfTheCatalogue)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
