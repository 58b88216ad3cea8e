#pragma once
#include "platform/runtime/Math.h"

namespace Platform {

enum class ScreenOrientation { Portrait, Landscape };

// Size of the screen in pixels and the part of it that is safe from notches and bars.
struct Screen {
    int width = 720;
    int height = 1280;
    float dpi = 96; // a neutral value for headless runs; 0 would break size maths
    Rect safeArea{0, 0, 720, 1280};
    ScreenOrientation Orientation() const { return width > height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait; }
};

} // namespace Platform
