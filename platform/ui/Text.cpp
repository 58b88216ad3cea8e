/*
 * Describes a label's fields, sets its defaults and converts its font sizes and rectangle from
 * canvas units to whole screen pixels for text layout.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/runtime/FieldTraits.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

const ClassDescription& Text::Description()
{
    static const ClassDescription d{ClassBuilder<Text, Graphic>("Text")
                                        .Field("text", &Text::text, CanBeEmpty)
                                        .Field("fontSize", &Text::fontSize)
                                        .Field("alignment", &Text::alignment)
                                        .Field("bestFit", &Text::bestFit)
                                        .Field("minFontSize", &Text::minFontSize)};
    return d;
}

Text::Text()
{
    // Both members belong to Graphic, whose defaults are true and white, so they are assigned here
    // in the body.
    raycastTarget = false;
    color = {0.2f, 0.2f, 0.2f, 1}; // dark grey reads on the light panels
}

} // namespace Platform

namespace Platform {

TextFit Text::ScreenFit() const
{
    const RectTransform* transform = GetRectTransform();
    if (!transform) return {};
    const float scale = std::abs(transform->LocalToScreen().scale.y);
    const Rect rect = GetScreenRect();
    TextFit fit;
    fit.fontSize = int(std::lround(float(fontSize) * scale));
    // Equal sizes leave no room to shrink when bestFit is off. With it on, sizes 28 and 12 at
    // scale 1.5 give 42 and 18, and the minimum is capped at the font size.
    fit.minFontSize = bestFit ? std::min(fit.fontSize, int(std::lround(float(minFontSize) * scale))) : fit.fontSize;
    fit.width = int(std::lround(rect.width));
    fit.height = int(std::lround(rect.height));
    return fit;
}

} // namespace Platform
