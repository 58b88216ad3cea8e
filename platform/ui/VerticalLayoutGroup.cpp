/*
 * Describes the column layout as a LayoutGroup that adds no fields of its own.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/runtime/FieldTraits.h"

namespace Platform {

const ClassDescription& VerticalLayoutGroup::Description()
{
    static const ClassDescription d{ClassBuilder<VerticalLayoutGroup, LayoutGroup>("VerticalLayoutGroup")};
    return d;
}

} // namespace Platform
