#pragma once
// What the UI draws and what a pointer can hit: a coloured rectangle given by the object's
// RectTransform. Images and texts share it so that raycasts and fades treat them alike.

#include "platform/runtime/Component.h"

namespace Platform {

class Canvas;
class RectTransform;

class Graphic : public Component {
    PLATFORM_COMPONENT(Graphic)
public:
    Colour color = Colour::White();
    bool raycastTarget = true; // whether pointers can hit it

    RectTransform* GetRectTransform() const;
    // Empty without a RectTransform, so that such a graphic is never hit.
    Rect GetScreenRect() const;
    Canvas* GetCanvas() const;

protected:
    Graphic() = default;
};

} // namespace Platform
