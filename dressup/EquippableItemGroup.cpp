/*
 * Describes a group's fields to the platform, under the names given here as strings. Items may be
 * empty and the button background null, while the icon carries no such allowance.
 */
#include "dressup/EquippableItemGroup.h"

#include "platform/runtime/FieldTraits.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& EquippableItemGroup::Description()
{
    static const ClassDescription d{ClassBuilder<EquippableItemGroup, CheckedScriptlet>("EquippableItemGroup")
                                        .Field("icon", &EquippableItemGroup::icon)
                                        .Field("items", &EquippableItemGroup::items, CanBeEmpty)
                                        .Field("customBtnBg", &EquippableItemGroup::customBtnBg, CanBeNull)};
    return d;
}

} // namespace Tovi::SlotDecorator
