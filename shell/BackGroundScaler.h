#pragma once
// Sizes the background sprite on its object to the height of the camera view, centred on the
// world origin; its width follows the picture's own aspect.

#include "platform/runtime/Component.h"

class BackGroundScaler : public Platform::Behaviour {
    PLATFORM_COMPONENT(BackGroundScaler)
protected:
    void Awake() override;
};
