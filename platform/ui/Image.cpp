/*
 * Registers the image's scene fields and fits a sprite's shape into a rectangle, centred.
 */
#include "platform/ui/Image.h"

#include "platform/runtime/FieldTraits.h"

namespace Platform {

const ClassDescription& Image::Description()
{
    static const ClassDescription d{ClassBuilder<Image, Graphic>("Image")
                                        .Field("sprite", &Image::sprite, CanBeNull)
                                        .Field("fillAmount", &Image::fillAmount, CanBeZero)
                                        .Field("imageType", &Image::type)
                                        .Field("preserveAspect", &Image::preserveAspect)};
    return d;
}

Rect Image::DrawnRect(const Rect& rect) const
{
    // Sizes of zero or less leave the rectangle unchanged, which also keeps the divisions below
    // from dividing by zero.
    if (!preserveAspect || !sprite || sprite->rect.width <= 0 || sprite->rect.height <= 0 || rect.width <= 0 || rect.height <= 0)
        return rect;
    float shape = sprite->rect.width / sprite->rect.height;
    Rect fitted = rect;
    // A 200 by 100 sprite in a 300 by 100 rectangle becomes 200 by 100, starting 50 from the left
    // edge.
    if (rect.width / rect.height > shape)
        fitted.width = rect.height * shape;
    else
        fitted.height = rect.width / shape;
    fitted.x = rect.x + (rect.width - fitted.width) / 2;
    fitted.y = rect.y + (rect.height - fitted.height) / 2;
    return fitted;
}

} // namespace Platform
