/*
 * Lights a row of stars one after another, a fixed delay apart. Reset darkens the row and restarts
 * the countdown; Update runs it down and lights the star at currentEa, until ea of them have had
 * their turn. NextFrameDue asks for a frame just when the countdown ends, so the two must agree on
 * currentDelay.
 */
#include "shell/starFxController.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

using namespace Platform;

const ClassDescription& starFxController::Description()
{
    static const ClassDescription d{ClassBuilder<starFxController, Behaviour>("starFxController")
                                        .Field("starFX", &starFxController::starFX)
                                        .Field("ea", &starFxController::ea)
                                        .Field("currentEa", &starFxController::currentEa)
                                        .Field("delay", &starFxController::delay)
                                        .Field("currentDelay", &starFxController::currentDelay)
                                        .Field("isEnd", &starFxController::isEnd)
                                        .Field("idStar", &starFxController::idStar)
                                        .StaticField("myStarFxController", &Shared::myStarFxController)
                                        .Operation("Reset", &starFxController::Reset)};
    return d;
}

starFxController* starFxController::MyStarFxController(World& world)
{
    return world.Single<Shared>().myStarFxController.Get();
}

// One slot per World: the controller that awoke last is the one MyStarFxController returns.
void starFxController::Awake() { Single<Shared>().myStarFxController = this; }

void starFxController::Start() { Reset(); }

void starFxController::Reset()
{
    // Only the first three, however long the row: that is how many a row is made of.
    for (size_t i = 0; i < 3 && i < starFX.size(); ++i)
        if (SceneObject* star = starFX[i].Get()) star->SetActive(false);
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
}

FrameDue starFxController::NextFrameDue() const
{
    if (isEnd) return FrameDue::Never();
    // A negative delay would ask for a moment already past, so it counts as zero.
    return FrameDue::AtGameTime(GetWorld().time.time + std::max(0.0f, currentDelay));
}

void starFxController::Update()
{
    World& world = GetWorld();
    if (!isEnd) {
        currentDelay -= float(world.time.deltaTime);
        if (currentDelay <= 0) {
            // Tested before lighting, so the end comes one delay after the last star. With ea 2
            // and delay 0.5, stars light at about 0.5 and 1.0 seconds and isEnd is set at about
            // 1.5.
            if (currentEa == ea) {
                isEnd = true;
                currentEa = 0;
                currentDelay = delay;
            } else {
                // Starts from the full delay and drops any overshoot, so a long frame lights one
                // star at most and moves the later ones back.
                currentDelay = delay;
                // A level above the row's length lights nothing more, rather than reading past it.
                if (currentEa >= 0 && size_t(currentEa) < starFX.size())
                    if (SceneObject* star = starFX[size_t(currentEa)].Get()) star->SetActive(true);
                ++currentEa;
            }
        }
    }
    // Outside the isEnd test, so a finished row can be played again.
    if (world.input.GetKeyDown(KeyCode::DownArrow)) Reset();
}
