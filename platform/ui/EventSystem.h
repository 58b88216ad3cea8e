#pragma once
// Routes the first pointer (the first finger, else the mouse) to the UI: a tap presses the
// button under it, and a drag scrolls the nearest scroll view, cancelling the tap. Only the
// first active event system of the scenes routes; one is enough.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/GraphicRaycaster.h"

namespace Platform {

class Button;
class ScrollRect;

class EventSystem : public Component {
    PLATFORM_COMPONENT(EventSystem)
public:
    int pixelDragThreshold = 10; // screen pixels from the press point before a drag begins

    // The first event system enabled among those active and enabled now, or none.
    static EventSystem* Current(const World& world);

    // Every active canvas's hits, the canvas with the highest sortingOrder first (the later
    // canvas first among equals), each canvas's topmost first. `results` is cleared first.
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const;
    // Whether a raycast target of the UI is at the point: for game input that must not act
    // through the UI.
    bool IsPointerOverUi(Vector2 screenPosition) const;
    bool IsPointerDown() const { return pointerDown; }
    bool IsDragging() const { return dragging; }

protected:
    // Reads World::input: touches[0] when a finger is down, else the mouse, which stays
    // pressed while mouseButtonHeld is set (a press whose release was missed is cancelled).
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PointerDown(int id, Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position, bool canceled);
    PointerEventData EventData() const;
    // The button (unless a scroll view is nearer) and the scroll view above the topmost hit.
    void FindTargets(Vector2 position, Button*& button, ScrollRect*& scroll) const;

    bool pointerDown = false;
    int pointerId = PointerEventData::MouseId;
    Vector2 pressPosition;
    Vector2 pointerPosition;
    Vector2 pointerDelta;
    bool dragging = false;
    Ref<Button> pressedButton;
    Ref<ScrollRect> pressedScroll; // what a drag would move
    Ref<ScrollRect> dragTarget;
};

} // namespace Platform
