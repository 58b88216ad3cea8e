/*
 * Describes a list of groups to the platform, with its icon and its groups. The groups may be
 * empty; the icon carries no such allowance.
 */
#include "dressup/EquippableItemGroupList.h"

#include "platform/runtime/FieldTraits.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& EquippableItemGroupList::Description()
{
    static const ClassDescription d{ClassBuilder<EquippableItemGroupList, CheckedScriptlet>("EquippableItemGroupList")
                                        .Field("icon", &EquippableItemGroupList::icon)
                                        .Field("groups", &EquippableItemGroupList::groups, CanBeEmpty)};
    return d;
}

} // namespace Tovi::SlotDecorator
