/*
 * Describes the label's text, size and alignment fields on top of those of Graphic, and gives each
 * new label its defaults.
 */
#include "platform/ui/Text.h"

#include "platform/runtime/FieldTraits.h"

namespace Platform {

const ClassDescription& Text::Description()
{
    // Built on the first call and shared afterwards.
    static const ClassDescription d{ClassBuilder<Text, Graphic>("Text")
                                        .Field("text", &Text::text, CanBeEmpty)
                                        .Field("fontSize", &Text::fontSize)
                                        .Field("alignment", &Text::alignment)};
    return d;
}

Text::Text()
{
    raycastTarget = false;
    color = {0.2f, 0.2f, 0.2f, 1}; // dark grey reads on the light panels
}

} // namespace Platform
