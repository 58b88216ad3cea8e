/*
 * Supplies the benchmarks with scenes and with figures on memory. CatalogueScene builds a scene of
 * any size as JSON, in which lists, groups and items refer to each other by id, while the shipped
 * scenes are read from files. The replaced operator new counts allocations for the whole process,
 * and Allocations returns the running total, so a benchmark takes the difference of two readings.
 */
#include "BenchScenes.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/GameApp.h"
#include "dressup/Slot.h"

// GCC sees these replacements inlined into library code and wrongly calls free() mismatched.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> allocations{0};
void* operator new(std::size_t size)
{
    // Relaxed is enough: only the total matters, and no other data is ordered by it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for size 0, but operator new must not, so one byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace Bench {

using Json = nlohmann::json;

// groups and lists are used as divisors, so each must be at least 1 once there is something to
// spread.
std::string CatalogueScene(int items, int groups, int lists)
{
    auto slots = Tovi::SlotDecorator::SlotNames();
    Json templates = Json::array();
    std::vector<Json> groupItems(size_t(groups), Json::array());
    for (int i = 0; i < items; ++i) {
        std::string id = "item" + std::to_string(i);
        Json piece = {{"type", "SpriteRenderer"}, {"sprite", "piece"}, {"sortingOrder", i % 7}};
        // Walking through the slots in turn lets the first slots.size() items cover every slot.
        Json needed = Json::array({slots[size_t(i) % slots.size()]});
        // Every tenth item asks for a second slot, 17 places on and wrapping at the end: item 20
        // takes slots 20 and 37 if there are that many.
        if (i % 10 == 0) needed.push_back(slots[size_t(i + 17) % slots.size()]);
        templates.push_back({{"id", id},
                             {"name", "Item " + std::to_string(i)},
                             {"position", {0, float(i % 9) - 4, 0}},
                             {"components",
                              {{{"type", "EquippableItem"}, {"neededSlots", needed}},
                               piece,
                               {{"type", "BoxCollider2D"}, {"size", {1, 1}}}}},
                             {"children",
                              {{{"name", "Left"}, {"position", {-0.5, 0, 0}}, {"components", {piece}}},
                               {{"name", "Right"}, {"position", {0.5, 0, 0}}, {"components", {piece}}}}}});
        // Dealt out in turn: with 40 groups, group 0 gets items 0, 40, 80 and so on.
        groupItems[size_t(i % groups)].push_back(id);
    }
    Json listObjects = Json::array();
    std::vector<Json> listGroups(size_t(lists), Json::array());
    for (int g = 0; g < groups; ++g) {
        Json group = {{"id", "group" + std::to_string(g)},
                      {"name", "Group " + std::to_string(g)},
                      {"components", {{{"type", "EquippableItemGroup"}, {"icon", "icon"}, {"items", groupItems[size_t(g)]}}}}};
        // Even-numbered groups carry a disabled camera of their own, so 40 groups make 20 cameras.
        if (g % 2 == 0)
            group["children"] = {{{"name", "Framing"},
                                  {"position", {0, 1, -10}},
                                  {"components", {{{"type", "Camera"}, {"enabled", false}, {"orthographicSize", 3}}}}}};
        // With two lists, list 0 gets the even groups, and so all those with cameras, and list 1
        // the odd ones.
        listGroups[size_t(g % lists)].push_back("group" + std::to_string(g));
        listObjects.push_back(group);
    }
    Json listIds = Json::array();
    Json catalogue = Json::array();
    for (int l = 0; l < lists; ++l) {
        listIds.push_back("list" + std::to_string(l));
        catalogue.push_back({{"id", "list" + std::to_string(l)},
                             {"name", "List " + std::to_string(l)},
                             {"components", {{{"type", "EquippableItemGroupList"}, {"icon", "icon"}, {"groups", listGroups[size_t(l)]}}}}});
    }
    // Groups sit beside the lists under Catalogue, not inside them; only the ids in listGroups tie
    // them together.
    for (auto& group : listObjects) catalogue.push_back(group);
    Json scene = {
        {"sprites",
         {{{"name", "piece"}, {"texture", "sprites/doll.svg"}, {"rect", {0, 0, 120, 90}}},
          {{"name", "icon"}, {"texture", "sprites/icon_list.svg"}, {"rect", {0, 0, 96, 96}}}}},
        {"objects",
         {{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"position", {0, 0, -10}},
           {"components",
            {{{"type", "Camera"}},
             {{"type", "TouchScreen"}},
             {{"type", "GameDressUp"}, {"itemGroupsLists", listIds}, {"doll", "doll"}, {"slotsThatCantBeEmpty", {"Skin"}}}}}},
          {{"id", "doll"}, {"name", "Doll"}},
          {{"name", "Catalogue"}, {"children", catalogue}}}},
        {"templates", templates}};
    return scene.dump();
}

long Allocations() { return allocations.load(std::memory_order_relaxed); }

namespace {

std::string Catalogue(int times, const char* kind)
{
    // Once the size gives the shipped scene, whatever the kind. Otherwise 10 gives
    // catalogue_x10.json, or catalogue_groups_x10.json for the kind "groups_".
    std::string path = times == 1 ? DressUpApp::ShippedScene()
                                  : std::string(DRESSUP_BENCH_CATALOGUES) + "/catalogue_" + kind + "x" + std::to_string(times) + ".json";
    std::ifstream in(path);
    // A benchmark without its scene would measure nothing, so a file that cannot be opened ends
    // the run.
    if (!in) std::abort();
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string ShippedScene(int times) { return Catalogue(times, ""); }

std::string ShippedSceneWithGroups(int times) { return Catalogue(times, "groups_"); }

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    // The number starts after the six characters of "VmRSS:"; stol skips the blanks before it and
    // stops at the unit, so "VmRSS:  20480 kB" gives 20480.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    // Also the result where /proc does not exist, as the loop then reads no line.
    return 0;
}

} // namespace Bench
