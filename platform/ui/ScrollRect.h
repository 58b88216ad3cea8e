#pragma once
// A scroll view: drags and flings move its content inside the viewport, never past the
// content's ends. Content smaller than the viewport stays where its pivot puts it.

#include "platform/runtime/Component.h"
#include "platform/ui/PointerEventData.h"

namespace Platform {

class RectTransform;

class ScrollRect : public Component {
    PLATFORM_COMPONENT(ScrollRect)
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // unset: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f; // fraction of the velocity kept after one second
    Vector2 velocity;                // UI units a second; positive moves the content up / right

    RectTransform* GetViewport() const;

    // 0 shows the left (bottom) end, 1 the right (top) end; 0 when the content fits. Setting
    // clamps to 0..1 and leaves the velocity alone.
    float HorizontalNormalizedPosition() const;
    float VerticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    void SetVerticalNormalizedPosition(float value);
    void StopMovement() { velocity = {}; }
    // The part of the content the viewport shows now, in the content's own units (those of its
    // GetRect); false without a content or a viewport.
    bool VisibleContentRect(Rect& out) const;

    // Called by the event system for a drag that started inside this view.
    void OnBeginDrag(const PointerEventData& e);
    void OnDrag(const PointerEventData& e);
    void OnEndDrag(const PointerEventData& e);
    bool IsDragging() const { return dragging; }

protected:
    // Runs the fling in real time, so that a paused game still scrolls its menus.
    void Update() override;
    // Drags come with input; only a glide left after one moves on its own.
    FrameDue NextFrameDue() const override;
    void OnDisable() override;

private:
    // All in the units of the content's parent, where anchoredPosition lives.
    struct Extents {
        Vector2 viewMin, viewSize;
        Vector2 contentBase; // the content's low corner while anchoredPosition is zero
        Vector2 contentSize; // grown to at least the view's size about the content's pivot
    };
    bool Measure(Extents& out) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    // Pulls the content back inside the ends; tells which axes had to move.
    void ClampContent(bool& clampedX, bool& clampedY);

    bool dragging = false;
    Vector2 dragStartPointer;
    Vector2 dragStartContent;
    Vector2 previousContent;
};

} // namespace Platform
