#pragma once
// Frees resources that nothing references any more, a little after they were let go: requests
// made close together are served by one clean-up, and clean-ups are at least checkDelay apart.

#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class DynamicUnloader : public Platform::Component {
    PLATFORM_COMPONENT(DynamicUnloader)
public:
    // Asks for a clean-up; several requests before it make one.
    static void ConfirmNeedUnload(Platform::World& world);
    static bool IsUnloadPending(Platform::World& world);

    void Start() override;

protected:
    void Update() override;
    // The next clean-up, when one is asked for.
    Platform::FrameDue NextFrameDue() const override;

private:
    // The World's one unloader and its pending request.
    struct Shared {
        bool needUnload = false;
        Platform::Ref<DynamicUnloader> _inst;
    };
    // Moves on with each clean-up, so that a player tapping through items does not walk every
    // loaded resource each frame.
    float lastCheck = 0;
    static constexpr float checkDelay = 0.5f;
};
