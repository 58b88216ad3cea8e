// Camera framing: the camera glides to the selected group's framing marker.
#include "dressup/GameDressUp.h"
#include <algorithm>

#include "platform/runtime/World.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

// Turns a group's child camera, used as a marker, into a position and orthographic size for the
// view, and moves there at once or over several frames. When a framing area is set, the marker's
// values are first fitted to that part of the screen. The unfitted values are stored with the area
// and screen size they were fitted for, so a later refit starts from the marker itself and
// corrections do not add up. A group without a marker gets the default view, which is not
// refitted.
void GameDressUp::SetCameraParamsForItemGroup(int groupIndex)
{
    EquippableItemGroup* group = viewedItemGroups[size_t(groupIndex)].Get();
    Camera* marker = group ? group->GetSceneObject().GetComponentInChildren<Camera>() : nullptr;
    framingFitted = false;
    if (!marker) {
        LerpCameraToPosAndSize(defaultCameraPos, defaultCameraOrthoSize);
        return;
    }
    Vector3 pos = marker->GetSceneObject().GetPosition();
    float size = marker->orthographicSize;
    if (framingArea) {
        framingFitted = true;
        framedMarkerPos = pos;
        framedMarkerSize = size;
        framedArea = FramingAreaOnScreen();
        framedScreen = {float(GetWorld().screen.width), float(GetWorld().screen.height)};
        FitFramingToArea(pos, size);
    }
    LerpCameraToPosAndSize(pos, size);
}

Rect GameDressUp::FramingAreaOnScreen() const
{
    const Screen& screen = GetWorld().screen;
    RectTransform* rect = screen.width > screen.height && framingAreaLandscape ? framingAreaLandscape.Get() : framingArea.Get();
    Rect area = rect ? rect->GetScreenRect() : Rect{};
    // Without a rect of positive size the whole screen is the area, and the fit then leaves the
    // marker's values as they are.
    if (area.width <= 0 || area.height <= 0) area = {0, 0, float(screen.width), float(screen.height)};
    return area;
}

void GameDressUp::FitFramingToArea(Vector3& pos, float& size) const
{
    // The marker's size is half the height of what it frames; that height fills the area.
    const Screen& screen = GetWorld().screen;
    Rect area = FramingAreaOnScreen();
    float height = float(std::max(1, screen.height)), width = float(std::max(1, screen.width));
    // With a screen 1000 high, an area from y 500 to 1000 and size 5, the size becomes 10 and a
    // pixel 0.02 units. The area's centre is 250 pixels above the middle, so pos.y drops by 5 and
    // the subject appears that much higher.
    size = size * height / area.height;
    float unitsPerPixel = 2 * size / height;
    pos.x -= (area.x + area.width / 2 - width / 2) * unitsPerPixel;
    pos.y -= (area.y + area.height / 2 - height / 2) * unitsPerPixel;
}

void GameDressUp::RefitFramingIfTheScreenChanged()
{
    if (!framingFitted) return;
    const Screen& screen = GetWorld().screen;
    Rect area = FramingAreaOnScreen();
    Vector2 size{float(screen.width), float(screen.height)};
    if (area == framedArea && size.x == framedScreen.x && size.y == framedScreen.y) return;
    framedArea = area;
    framedScreen = size;
    Vector3 pos = framedMarkerPos;
    float orthoSize = framedMarkerSize;
    FitFramingToArea(pos, orthoSize);
    // A glide still running would overwrite the new framing with its old target on its next step.
    StopAllRoutines();
    SetCameraPosAndSize(pos, orthoSize);
}

void GameDressUp::LerpCameraToPosAndSize(Vector3 reqPos, float reqSize)
{
    if (!camera) return;
    if ((GetSceneObject().GetPosition() - reqPos).SqrMagnitude() < 1e-10f && camera->orthographicSize == reqSize) return;
    // A zero duration skips the coroutine, which divides by it.
    if (cameraTransitionDurationSec == 0) {
        SetCameraPosAndSize(reqPos, reqSize);
        return;
    }
    StopAllRoutines();
    StartRoutine(LerpCameraToPosAndSizeCoroutine(reqPos, reqSize));
}

void GameDressUp::SetCameraPosAndSize(Vector3 reqPos, float reqSize)
{
    GetSceneObject().SetPosition(reqPos);
    if (camera) camera->orthographicSize = reqSize;
}

FrameRoutine GameDressUp::LerpCameraToPosAndSizeCoroutine(Vector3 reqPos, float reqSize)
{
    const Time& time = GetWorld().time;
    const double transitionStartTimestamp = time.time;
    const double transitionEndTimestamp = transitionStartTimestamp + cameraTransitionDurationSec;
    // Starting from the current values lets a glide that replaces another go on without a jump.
    const Vector3 initialPos = GetSceneObject().GetPosition();
    const float initialSize = camera ? camera->orthographicSize : reqSize;
    for (double now = time.time; now < transitionEndTimestamp; now = time.time) {
        float t = Clamp01(float((now - transitionStartTimestamp) / cameraTransitionDurationSec));
        GetSceneObject().SetPosition(initialPos + (reqPos - initialPos) * t);
        if (camera) {
            camera->orthographicSize = initialSize + (reqSize - initialSize) * t;
            camera->GlideTowards(reqPos, reqSize);
        }
        co_await WaitForNextFrame{};
    }
    // The loop ends before t reaches 1, so this step lands exactly on the target.
    SetCameraPosAndSize(reqPos, reqSize);
}

} // namespace Tovi::SlotDecorator
