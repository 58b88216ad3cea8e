#pragma once
// The root of a screen overlay UI. Its rectangle spans the screen, and its scale factor turns
// the resolution the UI was laid out for into the phone's pixels.

#include "platform/runtime/Component.h"

namespace Platform {

class Canvas : public Component {
    PLATFORM_COMPONENT(Canvas)
public:
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.5f; // 0 follows the width, 1 the height
    int sortingOrder = 0;             // higher canvases are on top
    float scaleFactorOverride = 0;    // 0: computed from the screen

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The whole screen, in pixels.
    Rect PixelRect() const;
};

} // namespace Platform
