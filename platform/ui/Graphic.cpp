/*
 * Registers the colour and hit flag, and takes a graphic's place and canvas from the RectTransform
 * on the same object, looked up on each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

const ClassDescription& Graphic::Description()
{
    static const ClassDescription d{ClassBuilder<Graphic, Component>("Graphic")
                                        .Field("color", &Graphic::color)
                                        .Field("raycastTarget", &Graphic::raycastTarget)};
    return d;
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Rect Graphic::GetScreenRect() const
{
    auto* rt = GetRectTransform();
    return rt ? rt->GetScreenRect() : Rect{};
}

Canvas* Graphic::GetCanvas() const
{
    auto* rt = GetRectTransform();
    // No RectTransform means no canvas, so callers must be ready for null.
    return rt ? rt->GetCanvas() : nullptr;
}

} // namespace Platform
