#pragma once
#include <memory>

#include "platform/graphics/Sprite.h"
#include "platform/runtime/Component.h"

namespace Platform {

class SpriteRenderer : public Component {
    PLATFORM_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<Sprite> sprite;
    Colour color;
    int sortingOrder = 0;

    // World-space box of the sprite; a box of size zero at the object without a sprite.
    Bounds GetBounds() const;
};

} // namespace Platform
