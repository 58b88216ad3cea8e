// Putting one item on and taking it off again on a fully dressed doll.
#include <benchmark/benchmark.h>

#include "BenchScenes.h"
#include "app/GameApp.h"
#include "dressup/GameDressUp.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneLoader.h"

namespace {

using namespace Tovi::SlotDecorator;

void BM_EquipUnequipOnFullOutfit(benchmark::State& state)
{
    Platform::Log::SetStandardErrorEnabled(false);
    Platform::ComponentRegistry registry;
    DressUpApp::RegisterAllComponents(registry);
    Platform::World world;
    Platform::SceneLoader loader(world, registry);
    auto result = loader.LoadBuffer(Bench::CatalogueScene(1000, 40, 2), "catalogue.json");
    if (!result.Ok()) {
        state.SkipWithError(result.error.c_str());
        return;
    }
    auto* controller = world.FindObjectOfType<GameDressUp>();
    // Dress every slot: the first 59 templates cover them all.
    std::vector<EquippableItem*> items;
    for (const auto& t : world.Templates())
        if (auto* item = t->GetComponent<EquippableItem>()) items.push_back(item);
    for (size_t i = 0; i < SlotCount; ++i) controller->EquipItemPrefab(items[i]);
    world.RunFrame();
    EquippableItem* item = items[500];
    // One pair first: it takes off what item 500 replaces.
    controller->EquipItemPrefab(item);
    controller->UnequipItemPrefab(item);
    world.RunFrame();
    const size_t objectsBefore = Platform::Object::LiveCount();
    const long rssBefore = Bench::ResidentKilobytes();

    int pairs = 0;
    for (auto _ : state) {
        controller->EquipItemPrefab(item);
        controller->UnequipItemPrefab(item);
        // The copies go at the end of the frame: a frame every 64 pairs keeps that in the figure.
        if (++pairs % 64 == 0) world.RunFrame();
    }
    world.RunFrame();
    state.counters["objects_left_over"] = double(Platform::Object::LiveCount()) - double(objectsBefore);
    state.counters["rss_growth_kB"] = double(Bench::ResidentKilobytes() - rssBefore);
    state.counters["pairs"] = pairs;
}
BENCHMARK(BM_EquipUnequipOnFullOutfit)->Unit(benchmark::kMicrosecond)->Iterations(100000);

} // namespace
