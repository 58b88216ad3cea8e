/*
 * Gathers the class descriptions of the dress-up components in one list and adds them to the given
 * registry in that order; a component left out of the list is not registered here.
 */
#include "dressup/DressUpComponents.h"

#include "dressup/BackgroundProps.h"
#include "dressup/DollLife.h"
#include "dressup/GameDressUp.h"
#include "dressup/ItemGroupListTabs.h"

namespace Tovi::SlotDecorator {

void RegisterDressUpComponents(Platform::ComponentRegistry& registry)
{
    for (const Platform::ClassDescription* type :
         {&EquippableItem::Description(), &EquippableItemGroup::Description(), &EquippableItemGroupList::Description(),
          &GameDressUp::Description(), &ItemGroupListTabs::Description(), &BackgroundProps::Description(), &DollLife::Description()})
        registry.Add(*type);
}

} // namespace Tovi::SlotDecorator
