#pragma once
// Places a UI object: a rectangle set by anchors in its parent's rectangle, in the canvas's
// units. UI objects are placed by anchoredPosition alone: localPosition and localRotation of
// their SceneObject are not read, while localScale scales the rectangle about its pivot.

#include "platform/runtime/Component.h"

namespace Platform {

class Canvas;

class RectTransform : public Component {
    PLATFORM_COMPONENT(RectTransform)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition; // of the pivot, from the anchors' reference point

    // Local units to screen pixels, per axis: screen = origin + local * scale.
    struct ScreenMapping {
        Vector2 origin;
        Vector2 scale{1, 1};
        Vector2 Apply(Vector2 local) const { return {origin.x + local.x * scale.x, origin.y + local.y * scale.y}; }
    };

    // The rectangle in its own units, relative to the pivot. On a canvas: the whole screen.
    Rect GetRect() const;
    // The rectangle in screen pixels, origin at the bottom left.
    Rect GetScreenRect() const;
    // From this object's own units (pivot at 0, 0) to the screen.
    ScreenMapping LocalToScreen() const;
    // From the units that anchoredPosition is measured in to the screen.
    ScreenMapping ParentToScreen() const;
    // Where the pivot sits when anchoredPosition is zero, in the parent's units.
    Vector2 GetAnchorReference() const;
    // The same two for a parent rectangle the caller already has: layouts place many children
    // of one parent, and walking up to the canvas for each would cost more than the layout.
    Rect GetRectIn(const Rect& parentRect) const;
    Vector2 GetAnchorReferenceIn(const Rect& parentRect) const;
    // The nearest canvas on this object or above it.
    Canvas* GetCanvas() const;
    // Sets sizeDelta so that the size along `axis` (0 x, 1 y) is `size`, whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
};

} // namespace Platform
