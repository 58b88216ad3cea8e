#pragma once
// Turns the first finger, or the mouse when no finger is down, into touch events of the
// scene: presses that start on the UI are filtered out. Positions are screen pixels.

#include "framework/CheckedScriptlet.h"
#include "platform/input/Input.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Math.h"
#include "platform/ui/Canvas.h"

namespace Tovi {

class TouchScreen : public CheckedScriptlet {
    PLATFORM_COMPONENT(TouchScreen)
public:
    float tapTolerancePixels = 10;
    bool bIsDragging = false;

    Platform::Event<Platform::Vector3> OnTouchDownEvent;
    Platform::Event<Platform::Vector3, Platform::Vector3> OnDragEvent; // delta, position
    Platform::Event<Platform::Vector3> OnTouchUpEvent;
    Platform::Event<Platform::Vector3> OnTapEvent;
    Platform::Event<> OnCanceledTapEvent;

protected:
    // Replaces the checked creation step: it only scales the tolerance.
    void Awake() override;
    void Update() override;
    // Follows the pointer: moves come as input.
    Platform::FrameDue NextFrameDue() const override { return Platform::FrameDue::Never(); }

private:
    void FollowTouch(const Platform::Touch& touch);
    void FollowMouse();
    bool IsPointOverUIObject(Platform::Vector2 screenPosition) const;
    bool IsPointerOverUIObject() const;

    Platform::Ref<Platform::Canvas> rootUICanvas;
    Platform::Vector3 vTouchStart;
    Platform::Vector3 vTouchLastPos;
};

} // namespace Tovi
