#pragma once
// Scales the UI drag threshold with the canvas, so a drag needs the same finger travel on
// every screen density.

#include "platform/runtime/Component.h"

namespace Platform {
class Canvas;
}

class EventSystemDragFix : public Platform::Behaviour {
    PLATFORM_COMPONENT(EventSystemDragFix)
public:
    Platform::Ref<Platform::Canvas> rootCanvas;
    float dragThreshold = 5; // in reference pixels

protected:
    void Start() override;
};
