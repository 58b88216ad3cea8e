/*
 * Reads the input once per Update and turns it into scene events, from the first finger if there
 * is one and otherwise from the mouse. Both paths share the press point, the last position and the
 * dragging flag. The press point decides when a movement becomes a drag, the last position is the
 * base of the next delta, and the flag chooses between a final drag and a tap at release.
 */
#include "framework/TouchScreen.h"

#include <cmath>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"

namespace Tovi {

using namespace Platform;

const ClassDescription& TouchScreen::Description()
{
    static const ClassDescription d{ClassBuilder<TouchScreen, CheckedScriptlet>("TouchScreen")
                                        .Field("rootUICanvas", &TouchScreen::rootUICanvas, Private)
                                        .Field("tapTolerancePixels", &TouchScreen::tapTolerancePixels)
                                        .Field("bIsDragging", &TouchScreen::bIsDragging, NotSerialised)
                                        .Field("vTouchStart", &TouchScreen::vTouchStart, RunTime)
                                        .Field("vTouchLastPos", &TouchScreen::vTouchLastPos, RunTime)};
    return d;
}

void TouchScreen::Awake()
{
    // Scales in place, so it must run once per component: 10 at a scale factor of 1.5 becomes 15,
    // and a second run would give 22.5.
    if (rootUICanvas) tapTolerancePixels *= rootUICanvas->ScaleFactor();
    // UI drags and scene drags share one threshold; halves go to the even neighbour.
    int threshold = int(std::nearbyint(tapTolerancePixels));
    for (EventSystem* events : GetWorld().FindObjectsOfType<EventSystem>()) events->pixelDragThreshold = threshold;
}

void TouchScreen::Update()
{
    const Input& input = GetWorld().input;
    if (input.TouchCount() > 0)
        FollowTouch(input.GetTouch(0)); // later fingers are ignored
    else
        FollowMouse();
}

void TouchScreen::FollowTouch(const Touch& touch)
{
    Vector3 p{touch.position.x, touch.position.y, 0};
    Vector2 p2 = touch.position;
    switch (touch.phase) {
    case TouchPhase::Began:
        vTouchStart = vTouchLastPos = p;
        bIsDragging = false;
        if (!IsPointOverUIObject(p2)) OnTouchDownEvent.Raise(p);
        break;
    case TouchPhase::Moved:
        // Compares squared lengths, strictly: with a tolerance of 10, a move of (6, 8) gives 100
        // against 100 and is still a tap.
        if (!bIsDragging && (vTouchStart - p).SqrMagnitude() > tapTolerancePixels * tapTolerancePixels) bIsDragging = true;
        if (bIsDragging) OnDragEvent.Raise(p - vTouchLastPos, p);
        // Moves within the tolerance shift the base too. With a tolerance of 10, a touch going
        // from 0 to 6 to 14 starts with a delta of 8, while the mouse path would give 14.
        vTouchLastPos = p;
        break;
    case TouchPhase::Stationary: break;
    case TouchPhase::Ended:
        // The up event precedes the last drag or the tap of the same release.
        if (!IsPointOverUIObject(p2)) OnTouchUpEvent.Raise(p);
        if (bIsDragging) {
            // Cleared before the last drag is raised, so listeners reading the flag already see
            // false; the mouse path clears it afterwards.
            bIsDragging = false;
            OnDragEvent.Raise(p - vTouchLastPos, p); // a touch's last drag counts even over the UI
        } else if (!IsPointOverUIObject(p2)) {
            OnTapEvent.Raise(p);
        }
        break;
    case TouchPhase::Canceled:
        bIsDragging = false;
        if (!IsPointOverUIObject(p2)) OnCanceledTapEvent.Raise();
        break;
    }
}

void TouchScreen::FollowMouse()
{
    const Input& input = GetWorld().input;
    Vector3 m = input.mousePosition;
    if (input.GetMouseButtonDown()) {
        vTouchStart = vTouchLastPos = m;
        bIsDragging = false;
        // The press point is already stored by now, so this return withholds only the down event.
        if (IsPointerOverUIObject()) return;
        OnTouchDownEvent.Raise(m);
    } else if (input.GetMouseButton()) {
        if (!bIsDragging) {
            if ((vTouchStart - m).SqrMagnitude() > tapTolerancePixels * tapTolerancePixels)
                bIsDragging = true;
            else
                return; // within the tolerance the press point stays the base of the first delta
        }
        // Once dragging, this is raised on each Update while the button is held, even with a zero
        // delta.
        OnDragEvent.Raise(m - vTouchLastPos, m);
        vTouchLastPos = m;
    } else if (input.GetMouseButtonUp()) {
        bool overUi = IsPointerOverUIObject();
        if (!overUi) OnTouchUpEvent.Raise(m);
        // Over the UI a mouse release raises nothing, not even the last drag that a touch would
        // still get.
        if (!overUi) {
            if (bIsDragging)
                OnDragEvent.Raise(m - vTouchLastPos, m);
            else
                OnTapEvent.Raise(m);
        }
        bIsDragging = false;
    }
}

// Without a canvas or a raycaster the point counts as off the UI, so events go through.
bool TouchScreen::IsPointOverUIObject(Vector2 screenPosition) const
{
    // Only the root canvas is asked.
    if (!rootUICanvas) return false;
    auto* raycaster = rootUICanvas->GetSceneObject().GetComponent<GraphicRaycaster>();
    if (!raycaster) return false;
    PointerEventData e;
    e.position = screenPosition;
    std::vector<RaycastResult> results;
    raycaster->Raycast(e, results);
    return !results.empty();
}

// Asks the current event system instead of the root canvas, so UI outside that canvas can count
// too.
bool TouchScreen::IsPointerOverUIObject() const
{
    EventSystem* events = EventSystem::Current(GetWorld());
    if (!events) return false;
    PointerEventData e;
    e.position = {GetWorld().input.mousePosition.x, GetWorld().input.mousePosition.y};
    std::vector<RaycastResult> results;
    events->RaycastAll(e, results);
    return !results.empty();
}

} // namespace Tovi
