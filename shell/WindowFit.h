#pragma once
// Fits a window over the game into what its parent leaves free: it keeps the bottom of the
// parent free for a phone's banner (a share of the screen's height) and shrinks the window,
// never grows it, to fit the rest with a margin. A tall narrow phone is narrower than the
// panels in canvas units, and a landscape one lower, so the window's buttons would otherwise
// lie off the screen or under the banner.

#include "platform/runtime/Component.h"

class WindowFit : public Platform::Behaviour {
    PLATFORM_COMPONENT(WindowFit)
public:
    // An anchored banner is at most a seventh of the screen's height.
    float keepFreeBelow = 1.0f / 7;
    float margin = 12;

    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    // The screen changes with the window, which wakes the loop.
    Platform::FrameDue NextFrameDue() const override { return Platform::FrameDue::Never(); }
};
