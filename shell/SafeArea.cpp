/*
 * Fits one child of each canvas to the screen's safe area by setting its anchors, and reports
 * turns and size changes through an event shared by the World. Awake enters each instance in the
 * shared helpers list, and the one at the front compares the screen with the last seen values in
 * Update. A changed safe area is applied to every helper, while a turn or a new size only raises
 * the event.
 */
#include "shell/SafeArea.h"

#include <algorithm>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/app/AppServices.h"

using namespace Platform;

Event<>& SafeArea::OnResolutionOrOrientationChanged(World& world)
{
    return world.Single<Shared>().OnResolutionOrOrientationChanged;
}

const ClassDescription& SafeArea::Description()
{
    static const ClassDescription d{ClassBuilder<SafeArea, Behaviour>("SafeArea")
                                        .Requires({&Canvas::Description()})
                                        .Field("canvas", &SafeArea::canvas, RunTime)
                                        .Field("safeAreaTransform", &SafeArea::safeAreaTransform, RunTime)};
    return d;
}

void SafeArea::Awake()
{
    // The order of this list decides who watches the screen: when the front one is destroyed, the
    // next takes over with the same shared values.
    if (std::find(State().helpers.begin(), State().helpers.end(), this) == State().helpers.end()) State().helpers.push_back(this);
    canvas = GetComponent<Canvas>();
    Log::Info(canvas ? canvas->GetSceneObject().GetName() + " (Canvas)" : "null");
    safeAreaTransform = nullptr;
    SceneObject& object = GetSceneObject();
    // Only direct children are searched and the first match wins; without one safeAreaTransform
    // stays null and ApplySafeArea does nothing.
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (object.GetChild(i)->GetName() == "SafeArea") {
            safeAreaTransform = object.GetChild(i)->GetComponent<RectTransform>();
            break;
        }
    // Only the first SafeArea of the World records the screen here. A later one must not, or it
    // would swallow a change the watcher has yet to notice.
    if (!State().screenChangeVarsInitialized) {
        const Screen& screen = GetWorld().screen;
        State().lastOrientation = screen.Orientation();
        State().lastResolution = {float(screen.width), float(screen.height)};
        State().lastSafeArea = screen.safeArea;
        State().screenChangeVarsInitialized = true;
    }
    ApplySafeArea();
}

void SafeArea::ApplySafeArea()
{
    if (!safeAreaTransform || !canvas) return;
    Rect safe = GetWorld().screen.safeArea;
    Rect pixels = canvas->PixelRect();
    if (pixels.width <= 0 || pixels.height <= 0) return;
    // Anchors are fractions of the parent, so pixels are divided by the canvas size. On a canvas
    // of 1000 by 2000 with a safe area at (0, 100) of 1000 by 1800, they become (0, 0.05) and (1,
    // 0.95).
    safeAreaTransform->anchorMin = {safe.x / pixels.width, safe.y / pixels.height};
    safeAreaTransform->anchorMax = {(safe.x + safe.width) / pixels.width, (safe.y + safe.height) / pixels.height};
}

void SafeArea::Update()
{
    if (State().helpers.empty() || State().helpers.front() != this) return;
    const World& world = GetWorld();
    const Screen& screen = world.screen;
    bool mobile = world.app && world.app->platform != RuntimePlatform::Desktop;
    // Orientation comes first because its handler records the new resolution too: a turn from 1080
    // x 1920 to 1920 x 1080 then raises the event once, not again from the size check below.
    if (mobile && screen.Orientation() != State().lastOrientation) OrientationChanged();
    if (!(screen.safeArea == State().lastSafeArea)) SafeAreaChanged();
    if (float(screen.width) != State().lastResolution.x || float(screen.height) != State().lastResolution.y) ResolutionChanged();
}

void SafeArea::OrientationChanged()
{
    const Screen& screen = GetWorld().screen;
    State().lastOrientation = screen.Orientation();
    State().lastResolution = {float(screen.width), float(screen.height)};
    State().OnResolutionOrOrientationChanged.Raise();
}

void SafeArea::SafeAreaChanged()
{
    State().lastSafeArea = GetWorld().screen.safeArea;
    // Copied: a listener may create or destroy panels.
    std::vector<SafeArea*> all = State().helpers;
    for (SafeArea* helper : all) helper->ApplySafeArea();
}

void SafeArea::ResolutionChanged()
{
    const Screen& screen = GetWorld().screen;
    State().lastResolution = {float(screen.width), float(screen.height)};
    State().OnResolutionOrOrientationChanged.Raise();
}

void SafeArea::OnDestroy()
{
    // The watched values stay: a panel made later compares with what the screen was when
    // it was last seen, so a turn of the phone in between is still noticed.
    std::erase(State().helpers, this);
}
