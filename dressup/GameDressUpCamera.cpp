// Camera framing: the camera glides to the selected group's framing marker.
#include "dressup/GameDressUp.h"
#include "platform/runtime/World.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

void GameDressUp::SetCameraParamsForItemGroup(int groupIndex)
{
    EquippableItemGroup* group = viewedItemGroups[size_t(groupIndex)].Get();
    Camera* marker = group ? group->GetSceneObject().GetComponentInChildren<Camera>() : nullptr;
    if (!marker)
        LerpCameraToPosAndSize(defaultCameraPos, defaultCameraOrthoSize);
    else
        LerpCameraToPosAndSize(marker->GetSceneObject().GetPosition(), marker->orthographicSize);
}

void GameDressUp::LerpCameraToPosAndSize(Vector3 reqPos, float reqSize)
{
    if (!camera) return;
    if ((GetSceneObject().GetPosition() - reqPos).SqrMagnitude() < 1e-10f && camera->orthographicSize == reqSize) return;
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
    const Vector3 initialPos = GetSceneObject().GetPosition();
    const float initialSize = camera ? camera->orthographicSize : reqSize;
    for (double now = time.time; now < transitionEndTimestamp; now = time.time) {
        float t = Clamp01(float((now - transitionStartTimestamp) / cameraTransitionDurationSec));
        GetSceneObject().SetPosition(initialPos + (reqPos - initialPos) * t);
        if (camera) camera->orthographicSize = initialSize + (reqSize - initialSize) * t;
        co_await WaitForNextFrame{};
    }
    SetCameraPosAndSize(reqPos, reqSize);
}

} // namespace Tovi::SlotDecorator
