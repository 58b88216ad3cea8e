// The group panel and the item panel.
#include "dressup/GameDressUp.h"
#include "platform/runtime/World.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

void GameDressUp::ViewItemGroupList(int index)
{
    if (index < 0 || size_t(index) >= itemGroupsLists.size()) return; // a bad binding in the scene
    viewedItemGroupListIndex = index;
    EquippableItemGroupList* list = itemGroupsLists[size_t(index)].Get();
    viewedItemGroups = list ? list->groups : std::vector<Ref<EquippableItemGroup>>{};
    if (!viewedItemGroups.empty()) SelectItemGroup(0);
}

void GameDressUp::SelectItemGroup(int groupIndex)
{
    selectedItemGroupIndex = groupIndex;
    EquippableItemGroup* group = viewedItemGroups[size_t(groupIndex)].Get();
    itemsInSelectedGroup = group ? group->items : std::vector<ItemRef>{};
    SetCameraParamsForItemGroup(groupIndex);
}

void GameDressUp::RefreshEquipStateOfItemsPanel() {}

} // namespace Tovi::SlotDecorator
