/*
 * Keeps four choices (star family, effect within it, level, background) and rebuilds the effects
 * from them. Each change stores its number unchecked and calls PlayStarFX, which destroys what
 * carries the "Effects" tag, copies the chosen templates into the World and passes the level to
 * the star row's controller. Start only sets the choices and plays nothing. The effect and
 * background numbers are checked when they are looked up, and a bad one ends in a logged error.
 */
#include "shell/vfxController.h"

#include <string>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "shell/starFxController.h"

using namespace Platform;

const ClassDescription& vfxController::Description()
{
    // Built on the first call and shared after that. DesStarFxObjs is left out of serialising
    // because each play fills it anew.
    static const ClassDescription d{ClassBuilder<vfxController, Behaviour>("vfxController")
                                        .Field("starFx01Prefabs", &vfxController::starFx01Prefabs)
                                        .Field("starFx02Prefabs", &vfxController::starFx02Prefabs)
                                        .Field("starFx03Prefabs", &vfxController::starFx03Prefabs)
                                        .Field("starFx04Prefabs", &vfxController::starFx04Prefabs)
                                        .Field("starFx05Prefabs", &vfxController::starFx05Prefabs)
                                        .Field("DesStarFxObjs", &vfxController::DesStarFxObjs, NotSerialised)
                                        .Field("bgFxPrefabs", &vfxController::bgFxPrefabs)
                                        .Field("currentStarImage", &vfxController::currentStarImage)
                                        .Field("currentStarFx", &vfxController::currentStarFx)
                                        .Field("currentLevel", &vfxController::currentLevel)
                                        .Field("currentBgFx", &vfxController::currentBgFx)
                                        .Operation("ChangedStarImage", &vfxController::ChangedStarImage)
                                        .Operation("ChangedStarFX", &vfxController::ChangedStarFX)
                                        .Operation("ChangedLevel", &vfxController::ChangedLevel)
                                        .Operation("ChangedBgFx", &vfxController::ChangedBgFx)
                                        .Operation("PlayStarFX", &vfxController::PlayStarFX)};
    return d;
}

namespace {

// The template at `index` of `list`, or none with an error naming the list: an index from a
// control or the scene must not read past the array.
SceneObject* Entry(const vfxController::Templates& list, int index, const char* listName)
{
    // With five entries, 0 to 4 pass while -1 and 5 give null. A slot whose reference yields null
    // is reported the same way, so the number in the message can lie within the count.
    SceneObject* found = index >= 0 && size_t(index) < list.size() ? list[size_t(index)].Get() : nullptr;
    if (!found)
        Log::Error(std::string("vfxController: ") + listName + " has no effect " + std::to_string(index) + " (it holds " +
                   std::to_string(list.size()) + ")");
    return found;
}

SceneObject& AtItsOwnPlace(World& world, const SceneObject& original)
{
    return world.Instantiate(original, original.GetPosition(), original.GetRotation(), nullptr);
}

} // namespace

void vfxController::Start()
{
    currentStarImage = 0;
    currentStarFx = 0;
    currentLevel = 3;
    currentBgFx = 1;
}

void vfxController::ChangedStarImage(int i)
{
    // currentStarFx stays as it was: effect 4 of the old family becomes entry 4 of the new one,
    // and if that family is shorter the old star goes and no new one comes.
    currentStarImage = i;
    PlayStarFX();
}

void vfxController::ChangedStarFX(int i)
{
    currentStarFx = i;
    PlayStarFX();
}

void vfxController::ChangedLevel(int i)
{
    // A new level replays everything, since PlayStarFX hands the level on only after making a new
    // star.
    currentLevel = i;
    PlayStarFX();
}

void vfxController::ChangedBgFx(int i)
{
    currentBgFx = i;
    PlayStarFX();
}

void vfxController::PlayStarFX()
{
    World& world = GetWorld();
    DesStarFxObjs.clear();
    // Takes every object with the tag, whoever made it. All are noted before the first is
    // destroyed, and a reference that yields null by then is skipped.
    for (SceneObject* effect : world.FindGameObjectsWithTag("Effects")) DesStarFxObjs.emplace_back(effect);
    for (auto& effect : DesStarFxObjs)
        if (SceneObject* o = effect.Get()) world.Destroy(*o);

    // 0 is skipped before the lookup, so choosing no background logs no error. A bad number logs
    // one, and the star still plays.
    if (currentBgFx != 0)
        if (SceneObject* background = Entry(bgFxPrefabs, currentBgFx, "bgFxPrefabs")) AtItsOwnPlace(world, *background);

    const Templates* family = nullptr;
    // Picks the list, from which currentStarFx then picks the entry: 2 and 0 give the first of
    // starFx03Prefabs. A number outside 0 to 4 ends the play here, with the old effects already
    // removed.
    switch (currentStarImage) {
    case 0: family = &starFx01Prefabs; break;
    case 1: family = &starFx02Prefabs; break;
    case 2: family = &starFx03Prefabs; break;
    case 3: family = &starFx04Prefabs; break;
    case 4: family = &starFx05Prefabs; break;
    default: return;
    }
    // Must keep the order of the cases above, which also hold the index within 0 to 4.
    const char* names[] = {"starFx01Prefabs", "starFx02Prefabs", "starFx03Prefabs", "starFx04Prefabs", "starFx05Prefabs"};
    SceneObject* star = Entry(*family, currentStarFx, names[currentStarImage]);
    if (!star) return;
    AtItsOwnPlace(world, *star);
    // The new effect's controller registered itself while it was made; before any exists there
    // is nothing to tell.
    if (starFxController* controller = starFxController::MyStarFxController(world)) controller->ea = currentLevel;
}
