#pragma once
// Lights a row of stars one after another, `delay` seconds apart; the down arrow starts the
// row again.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/SceneObject.h"

class starFxController : public Platform::Behaviour {
    PLATFORM_COMPONENT(starFxController)
public:
    std::vector<Platform::Ref<Platform::SceneObject>> starFX; // in lighting order, at least three
    int ea = 3;                                               // how many to light
    int currentEa = 0;                                        // the next to light
    float delay = 0.3f;
    float currentDelay = 0;
    bool isEnd = false;
    int idStar = 0;
    // The controller created last in the World.
    struct Shared {
        Platform::Ref<starFxController> myStarFxController;
    };
    static starFxController* MyStarFxController(Platform::World& world);

    // Darkens the first three stars and starts the row again.
    void Reset();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // The next star lights when the delay runs out.
    Platform::FrameDue NextFrameDue() const override;
};
