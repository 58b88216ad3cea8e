#include "platform/ui/Image.h"

#include "platform/runtime/FieldTraits.h"

namespace Platform {

const ClassDescription& Image::Description()
{
    static const ClassDescription d{ClassBuilder<Image, Graphic>("Image")
                                        .Field("sprite", &Image::sprite, CanBeNull)
                                        .Field("fillAmount", &Image::fillAmount, CanBeZero)
                                        .Field("imageType", &Image::type)};
    return d;
}

} // namespace Platform
