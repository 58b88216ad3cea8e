#pragma once
// Replaces the effects on screen with the chosen star effect and background effect.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/SceneObject.h"

class vfxController : public Platform::Behaviour {
    PLATFORM_COMPONENT(vfxController)
public:
    using Templates = std::vector<Platform::Ref<Platform::SceneObject>>;
    Templates starFx01Prefabs, starFx02Prefabs, starFx03Prefabs, starFx04Prefabs, starFx05Prefabs;
    Templates DesStarFxObjs; // what the last play removed
    Templates bgFxPrefabs;   // entry 0 stands for none
    int currentStarImage = 0;
    int currentStarFx = 0;
    int currentLevel = 3;
    int currentBgFx = 1;

    void ChangedStarImage(int i);
    void ChangedStarFX(int i);
    void ChangedLevel(int i);
    void ChangedBgFx(int i);
    void PlayStarFX();

protected:
    void Start() override;
};
