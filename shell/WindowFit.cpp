/*
 * Scales a window down and places it in the part of its parent above a strip reserved at the
 * bottom. Fit runs on enabling and on each update, so a change of screen or parent size is
 * followed without a signal. It measures sizeDelta but writes localScale and anchoredPosition, so
 * running it again does not shrink the window further.
 */
#include "shell/WindowFit.h"

#include <algorithm>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;

const ClassDescription& WindowFit::Description()
{
    static const ClassDescription d{ClassBuilder<WindowFit, Behaviour>("WindowFit")
                                        .Requires({&RectTransform::Description()})
                                        .Field("keepFreeBelow", &WindowFit::keepFreeBelow)
                                        .Field("margin", &WindowFit::margin)};
    return d;
}

void WindowFit::Fit()
{
    auto* rect = GetComponent<RectTransform>();
    SceneObject* parent = GetSceneObject().GetParent();
    auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!rect || !parentRect) return;
    Rect area = parentRect->GetRect(), pixels = parentRect->GetScreenRect();
    if (pixels.height <= 0) return;
    // The banner's share is of the whole screen's height, in the parent's units.
    float below = std::min(float(GetWorld().screen.height) * std::clamp(keepFreeBelow, 0.0f, 0.9f) * area.height / pixels.height,
                           area.height * 0.9f);
    // A parent 700 units high that fills the screen, with a seventh kept free and margin 12,
    // leaves 700 - 100 - 24 = 576; a window 720 high is then scaled by 0.8.
    float width = area.width - 2 * margin, height = area.height - below - 2 * margin;
    Vector2 size = rect->sizeDelta;
    if (size.x <= 0 || size.y <= 0 || width <= 0 || height <= 0) return;
    float scale = std::min({1.0f, width / size.x, height / size.y});
    GetSceneObject().localScale = {scale, scale, 1};
    // Centred in the part above the banner.
    rect->anchoredPosition = {0, below / 2};
}
