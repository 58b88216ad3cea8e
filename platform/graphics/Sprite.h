#pragma once
#include <string>

#include "platform/runtime/Math.h"

namespace Platform {

// A region of a texture. Its size in world units is its rectangle over pixelsPerUnit.
struct Sprite {
    static constexpr const char* AssetKind = "sprite";
    std::string name;
    std::string texture; // path of the image, relative to the content folder
    Rect rect;           // in texture pixels
    float pixelsPerUnit = 100;
    Vector2 pivot{0.5f, 0.5f}; // normalised within rect
};

} // namespace Platform
