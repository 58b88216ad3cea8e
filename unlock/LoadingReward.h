#pragma once
// The wait in the reward dialog: a loading animation and a progress bar while it checks once
// a second, for up to 10 s, whether a rewarded advertisement is ready. The first ready one is
// shown (the primary network's before the fallback's); with none the item is unlocked anyway.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/Button.h"

class LoadingReward : public Platform::Behaviour {
    PLATFORM_COMPONENT(LoadingReward)
public:
    // The World's dialog wait: the latest awoken.
    static LoadingReward* Instance(const Platform::World& world);
    Platform::Ref<Platform::SceneObject> fillLoading;
    Platform::Ref<Platform::Button> btnNo;
    Platform::Ref<Platform::Button> btnYes;
    Platform::Ref<Platform::SceneObject> dialog;

    void LoadingON();
    void LoadingOff();
    Platform::FrameRoutine CorWaitForReward();
    bool IsWaiting() const { return corut.IsSet() && !corut.IsFinished(); }

protected:
    void Awake() override;

private:
    void LoadingProgressBar();
    void SetLoadingAnimation(bool on);
    // The two buttons greyed while they wait, so that they do not look pressable.
    void ShowButtonsWaiting(bool waiting);

    struct Shared {
        Platform::Ref<LoadingReward> instance;
    };
    float startTime = 0;
    Platform::FrameRoutine corut;
    bool buttonsGreyed = false;
    Platform::Colour restColourNo, restColourYes; // as the scene has them, while greyed
};
