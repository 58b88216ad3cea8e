/*
 * Turns one finger or the mouse into button presses and scroll drags. Update follows a single
 * pointer from PointerDown through PointerMove to PointerUp; the targets are remembered at the
 * press and cleared at the release. FindTargets takes the first hit from RaycastAll and searches
 * upwards from it for a button and a scroll area. Once the pointer has moved past the drag
 * threshold, the press can no longer count as a tap.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {

const ClassDescription& EventSystem::Description()
{
    static const ClassDescription d{ClassBuilder<EventSystem, Component>("EventSystem")
                                        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold, CanBeZero)
                                        .Field("pointerDown", &EventSystem::pointerDown, RunTime)
                                        .Field("pointerId", &EventSystem::pointerId, RunTime | CanBeNegative)
                                        .Field("pressPosition", &EventSystem::pressPosition, RunTime)
                                        .Field("pointerPosition", &EventSystem::pointerPosition, RunTime)
                                        .Field("pointerDelta", &EventSystem::pointerDelta, RunTime)
                                        .Field("dragging", &EventSystem::dragging, RunTime)
                                        .Field("pressedButton", &EventSystem::pressedButton, RunTime | CanBeNull)
                                        .Field("pressedScroll", &EventSystem::pressedScroll, RunTime | CanBeNull)
                                        .Field("dragTarget", &EventSystem::dragTarget, RunTime | CanBeNull)};
    return d;
}

EventSystem* EventSystem::Current(const World& world)
{
    return static_cast<EventSystem*>(world.FirstEnlisted(Description()));
}

// Joins the list that Current searches, and OnDisable leaves it. Update compares itself with
// Current, so two enabled systems do not both act on the same input.
void EventSystem::OnEnable() { GetWorld().Enlist(*this); }

void EventSystem::OnDisable() { GetWorld().Delist(*this); }

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const
{
    results.clear();
    std::vector<GraphicRaycaster*> raycasters = GetWorld().FindObjectsOfType<GraphicRaycaster>();
    // Reversed first, so that the stable sort keeps later canvases above earlier ones of the same order.
    std::reverse(raycasters.begin(), raycasters.end());
    // A raycaster without a canvas beside it counts as order 0.
    auto order = [](const GraphicRaycaster* r) {
        auto* canvas = r->GetComponent<Canvas>();
        return canvas ? canvas->sortingOrder : 0;
    };
    // Highest order first. Raycasters found as A (0), B (5), C (0) are reversed to C, B, A and
    // then sorted to B, C, A.
    std::stable_sort(raycasters.begin(), raycasters.end(), [&](auto* a, auto* b) { return order(a) > order(b); });
    for (const GraphicRaycaster* raycaster : raycasters) raycaster->Raycast(e, results);
}

bool EventSystem::IsPointerOverUi(Vector2 screenPosition) const
{
    PointerEventData e;
    e.position = screenPosition;
    std::vector<RaycastResult> hits;
    RaycastAll(e, hits);
    // Any hit counts, whether or not a button or scroll area belongs to it.
    return !hits.empty();
}

// A snapshot of the current fields, so the pointer position and delta must be updated before it is
// passed to a scroll area.
PointerEventData EventSystem::EventData() const
{
    PointerEventData e;
    e.pointerId = pointerId;
    e.position = pointerPosition;
    e.pressPosition = pressPosition;
    e.delta = pointerDelta;
    e.dragging = dragging;
    return e;
}

void EventSystem::FindTargets(Vector2 position, Button*& button, ScrollRect*& scroll) const
{
    button = nullptr;
    scroll = nullptr;
    PointerEventData e;
    e.position = position;
    std::vector<RaycastResult> hits;
    RaycastAll(e, hits);
    if (hits.empty()) return;
    // Only the first hit is followed, so a graphic in front blocks a button behind it unless it
    // lies inside that button. A label in a button in a scroll area yields both. The walk ends at
    // the nearest enabled scroll area, so a button further up than that is not found.
    for (SceneObject* o = hits.front().object; o; o = o->GetParent()) {
        if (!button)
            for (Button* b : o->GetComponents<Button>())
                if (b->IsActiveAndEnabled()) {
                    button = b;
                    break;
                }
        for (ScrollRect* s : o->GetComponents<ScrollRect>())
            if (s->IsActiveAndEnabled()) {
                scroll = s;
                return;
            }
    }
}

void EventSystem::Update()
{
    if (Current(GetWorld()) != this) return;
    const Input& input = GetWorld().input;
    // Hit tests must see this frame's lists even when the layout updates after us; an idle
    // frame has no hit tests.
    if (pointerDown || !input.touches.empty() || input.mouseButtonDown) LayoutGroup::RebuildAll(GetWorld());
    const Vector2 mouse{input.mousePosition.x, input.mousePosition.y};

    if (pointerDown) {
        if (pointerId != PointerEventData::MouseId) {
            auto touch = std::find_if(input.touches.begin(), input.touches.end(),
                                      [&](const Touch& t) { return t.fingerId == pointerId; });
            if (touch == input.touches.end()) {
                PointerUp(pointerPosition, true); // the finger is gone without an end
            } else if (touch->phase == TouchPhase::Canceled) {
                PointerUp(touch->position, true);
            } else {
                // The move comes before the release, so that a last step beyond the threshold
                // still makes this a drag and not a tap.
                PointerMove(touch->position);
                if (touch->phase == TouchPhase::Ended) PointerUp(touch->position, false);
            }
        } else if (input.mouseButtonUp || input.mouseButtonHeld) {
            PointerMove(mouse);
            if (input.mouseButtonUp) PointerUp(mouse, false);
        } else {
            PointerUp(mouse, true); // the release was missed
        }
        // A press that ended above is not followed by a new one in the same frame.
        return;
    }

    // Other fingers are ignored, and so is the mouse while a finger is down.
    if (!input.touches.empty()) {
        // Only a touch that is just beginning starts a press. A second finger still resting on the
        // screen after the first has lifted is therefore not taken over.
        const Touch& first = input.touches.front();
        if (first.phase == TouchPhase::Began) PointerDown(first.fingerId, first.position);
        return;
    }
    if (input.mouseButtonDown) {
        PointerDown(PointerEventData::MouseId, mouse);
        // Without this the next frame would find the button neither held nor released, and would
        // cancel the press as a missed release.
        if (input.mouseButtonUp) PointerUp(mouse, false); // down and up within one frame
    }
}

void EventSystem::PointerDown(int id, Vector2 position)
{
    pointerDown = true;
    pointerId = id;
    pressPosition = pointerPosition = position;
    pointerDelta = {};
    dragging = false;
    Button* button;
    ScrollRect* scroll;
    FindTargets(position, button, scroll);
    pressedButton = button;
    pressedScroll = scroll;
    // Stays null until the threshold is passed; pressedScroll is only the candidate until then.
    dragTarget = nullptr;
}

void EventSystem::PointerMove(Vector2 position)
{
    pointerDelta = position - pointerPosition;
    pointerPosition = position;
    if (!dragging) {
        Vector2 moved = position - pressPosition;
        float threshold = float(pixelDragThreshold);
        // Compares squares, which spares a square root. The distance must be exceeded: with a
        // threshold of 10, a move of (6, 8) gives 100 and is still a tap, while (6, 9) gives 117
        // and is a drag.
        if (moved.x * moved.x + moved.y * moved.y > threshold * threshold) {
            dragging = true; // from now on no tap: see PointerUp
            // The scroll area may have been disabled or removed since the press, so it is checked
            // again. With none to drag, the movement still rules out a tap.
            if (ScrollRect* scroll = pressedScroll.Get(); scroll && scroll->IsActiveAndEnabled()) {
                dragTarget = scroll;
                scroll->OnBeginDrag(EventData());
            }
        }
    }
    // Also runs in the frame the drag begins, straight after OnBeginDrag, so the step that crossed
    // the threshold is passed on too.
    if (ScrollRect* scroll = dragTarget.Get(); dragging && scroll) scroll->OnDrag(EventData());
}

void EventSystem::PointerUp(Vector2 position, bool canceled)
{
    pointerDelta = position - pointerPosition;
    pointerPosition = position;
    // Must run before the fields are cleared, as EventData still has to report the drag. A
    // cancelled drag is ended here as well.
    if (ScrollRect* scroll = dragTarget.Get(); dragging && scroll) scroll->OnEndDrag(EventData());
    // Read before pressedButton is cleared below; null for a cancelled pointer, a drag or a press
    // that hit no button.
    Button* pressed = !canceled && !dragging ? pressedButton.Get() : nullptr;
    // All press state is reset before Press runs, so whatever the button sets off finds the
    // pointer already up.
    pointerDown = dragging = false;
    pressedButton = nullptr;
    pressedScroll = dragTarget = nullptr;
    if (!pressed) return;
    // A tap counts only when it ends over the button it began on.
    Button* button;
    ScrollRect* scroll;
    // A fresh hit test at the release point: if the button has been disabled or covered since the
    // press, something else or null comes back and nothing is pressed.
    FindTargets(position, button, scroll);
    if (button == pressed) pressed->Press();
}

} // namespace Platform
