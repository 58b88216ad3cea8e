/*
 * Registers the row group's class description, based on LayoutGroup's and adding no fields of its
 * own.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/runtime/FieldTraits.h"

namespace Platform {

const ClassDescription& HorizontalLayoutGroup::Description()
{
    static const ClassDescription d{ClassBuilder<HorizontalLayoutGroup, LayoutGroup>("HorizontalLayoutGroup")};
    return d;
}

} // namespace Platform
