/*
 * Works out how many screen pixels one canvas unit covers, from the world's current screen size on
 * each call, so a resized screen needs no notification.
 */
#include "platform/ui/Canvas.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Platform {

const ClassDescription& Canvas::Description()
{
    static const ClassDescription d{ClassBuilder<Canvas, Component>("Canvas")
                                        .Field("referenceResolution", &Canvas::referenceResolution)
                                        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, CanBeZero)
                                        .Field("sortingOrder", &Canvas::sortingOrder, CanBeZero | CanBeNegative)
                                        .Field("scaleFactorOverride", &Canvas::scaleFactorOverride, CanBeZero)};
    return d;
}

float Canvas::ScaleFactor() const
{
    if (scaleFactorOverride > 0) return scaleFactorOverride;
    const Screen& screen = GetWorld().screen;
    // A zero size would put a division by zero or the logarithm of zero into the result, so such
    // input gives a plain scale of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
    // Blended in log space, so that a screen twice as wide and half as high scales by 1 at 0.5.
    float logWidth = std::log(float(screen.width) / referenceResolution.x);
    float logHeight = std::log(float(screen.height) / referenceResolution.y);
    float match = Clamp01(matchWidthOrHeight);
    // With a 720 x 1280 reference, a 1440 x 1280 screen and match 0.5, the logs are 0.693 and 0,
    // their middle is 0.347, and the scale is about 1.41.
    return std::exp(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::PixelRect() const
{
    const Screen& screen = GetWorld().screen;
    return {0, 0, float(screen.width), float(screen.height)};
}

} // namespace Platform
