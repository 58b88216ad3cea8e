#pragma once
// The doll is alive: she blinks now and then, and hops with her eyes shut in delight when
// the player puts something on her. Both are timed: a routine waits game seconds between
// blinks and the hop is an animation that runs only while it plays, so a still screen stays
// still in between.
//
// The lids are pieces of each eyes item (children named `lidName`), drawn white and hidden
// (alpha 0); a blink tints them with the skin's colour.

#include <set>
#include <string>
#include <vector>

#include "dressup/GameDressUp.h"
#include "platform/runtime/FrameRoutine.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Animator.h"

namespace Tovi::SlotDecorator {

class DollLife : public CheckedScriptlet {
    PLATFORM_COMPONENT(DollLife)
public:
    // Configured in the scene.
    Platform::Ref<GameDressUp> dressUp;
    Platform::Ref<Platform::Animator> animator; // plays `hopFlag` on the doll
    std::string hopFlag = "hop";
    std::string lidName = "Lid";
    std::vector<Platform::Ref<EquippableItem>> skins;
    std::vector<Platform::Colour> skinColours; // one per skin: the lids' tint
    float blinkEveryMinSec = 2.5f;
    float blinkEveryMaxSec = 6;
    float blinkSec = 0.14f;
    float hopSec = 0.36f;

    bool LidsClosed() const { return lidsClosed_ > 0; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::FrameRoutine CorBlink();
    Platform::FrameRoutine CorHop();
    void OnOutfitChanged();
    void CloseLids(bool close);
    void TintLids(Platform::SceneObject& object, Platform::Colour colour);
    std::set<const EquippableItem*> Worn() const;

    int lidsClosed_ = 0;
    // Its own sequence: blinks never shift the dice's.
    Platform::Random random_{7};
    std::set<const EquippableItem*> worn_;
    Platform::Event<>::Token outfitToken_ = 0;
};

} // namespace Tovi::SlotDecorator
