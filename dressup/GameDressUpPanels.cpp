// The group panel and the item panel. Buttons are pooled: made from a hidden template when
// more are needed than ever before, hidden when not needed, never destroyed.
#include <algorithm>

#include "dressup/GameDressUp.h"
#include "platform/runtime/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "resources/DynamicUnloader.h"
#include "unlock/Locking.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

namespace {

Image* ImageOn(SceneObject* object) { return object ? object->GetComponent<Image>() : nullptr; }
Image* ImageOnChild(SceneObject* object, size_t child) { return object ? ImageOn(object->GetChild(child)) : nullptr; }

// Shows the first `used` buttons of a pool, refreshing each, and hides the others up to
// `shown`, the number shown before (the rest are hidden already).
template <class Refresh>
void ShowPool(const std::vector<Ref<SceneObject>>& pool, size_t used, size_t shown, Refresh refresh)
{
    for (size_t i = 0; i < std::min(pool.size(), std::max(used, shown)); ++i) {
        SceneObject* button = pool[i].Get();
        if (!button) continue;
        button->SetActive(i < used);
        if (i < used) refresh(int(i));
    }
}

int IndexIn(const std::vector<Ref<SceneObject>>& pool, SceneObject* button)
{
    // By handle: nothing is looked up for the buttons passed over.
    const Ref<SceneObject> wanted(button);
    for (size_t i = 0; i < pool.size(); ++i)
        if (pool[i] == wanted) return int(i);
    return -1;
}

} // namespace

// ---- group panel ---------------------------------------------------------------------------

void GameDressUp::ViewItemGroupList(int index)
{
    if (index < 0 || size_t(index) >= itemGroupsLists.size()) return; // a bad binding in the scene
    viewedItemGroupListIndex = index;
    EquippableItemGroupList* list = itemGroupsLists[size_t(index)].Get();
    viewedItemGroups = list ? list->groups : std::vector<Ref<EquippableItemGroup>>{};
    PopulateItemGroupsButtons();
    if (!viewedItemGroups.empty()) SelectItemGroup(0);
}

void GameDressUp::PopulateItemGroupsButtons()
{
    ResetItemGroupsScrollRect();
    if (btnStubItemGroup) btnStubItemGroup->SetActive(false);
    if (btnItemGroups.size() < viewedItemGroups.size()) CreateNewItemGroupsButtons();
    ShowPool(btnItemGroups, viewedItemGroups.size(), btnItemGroups.size(), [this](int i) { UpdateItemGroupBtnImage(i); });
}

void GameDressUp::ResetItemGroupsScrollRect()
{
    if (!scrollRectItemGroups) return;
    scrollRectItemGroups->SetHorizontalNormalizedPosition(0);
    scrollRectItemGroups->SetVerticalNormalizedPosition(1);
}

void GameDressUp::CreateNewItemGroupsButtons()
{
    for (size_t i = btnItemGroups.size(); i < viewedItemGroups.size(); ++i) CreateNewItemGroupButton(int(i));
}

void GameDressUp::CreateNewItemGroupButton(int)
{
    if (!btnStubItemGroup) return;
    SceneObject& button = GetWorld().Instantiate(*btnStubItemGroup, panelItemGroups.Get());
    button.SetActive(true);
    button.SetAsLastSibling();
    btnItemGroups.emplace_back(&button);
}

void GameDressUp::UpdateItemGroupBtnImage(int itemGroupIndex)
{
    EquippableItemGroup* group = viewedItemGroups[size_t(itemGroupIndex)].Get();
    if (Image* icon = ImageOnChild(btnItemGroups[size_t(itemGroupIndex)].Get(), 0)) icon->sprite = group ? group->icon : nullptr;
}

void GameDressUp::OnItemGroupBtnPressed(SceneObject* btnItemGroup)
{
    // The last unlock is settled first: its icon goes now, with the old group's keys.
    if (Locking* locking = Locking::Instance(GetWorld())) locking->SettleBeforeGroupChange();
    int i = IndexIn(btnItemGroups, btnItemGroup);
    if (i >= 0 && size_t(i) < viewedItemGroups.size()) SelectItemGroup(i);
}

void GameDressUp::SelectItemGroup(int groupIndex)
{
    selectedItemGroupIndex = groupIndex;
    // The group's position names its items' unlock keys.
    if (Locking* locking = Locking::Instance(GetWorld())) locking->index_group = groupIndex;
    EquippableItemGroup* group = viewedItemGroups[size_t(groupIndex)].Get();
    itemsInSelectedGroup = group ? group->items : std::vector<ItemRef>{};
    RefreshSelectedStateOfItemGroupsPanel();
    PopulateItemsButtons();
    SetCameraParamsForItemGroup(groupIndex);
}

void GameDressUp::RefreshSelectedStateOfItemGroupsPanel()
{
    size_t count = std::min(viewedItemGroups.size(), btnItemGroups.size());
    for (size_t i = 0; i < count; ++i)
        if (Image* background = ImageOn(btnItemGroups[i].Get()))
            background->sprite = int(i) == selectedItemGroupIndex ? btn_item_group_selected : btn_item_group;
}

// ---- item panel ----------------------------------------------------------------------------

void GameDressUp::PopulateItemsButtons()
{
    if (btnStubItem) btnStubItem->SetActive(false);
    ResetItemsScrollRect();
    if (btnItems.size() < itemsInSelectedGroup.size()) CreateNewItemsButtons();
    // Costs follow the group's items: only the buttons shown before are hidden again.
    ShowPool(btnItems, itemsInSelectedGroup.size(), shownItemButtons, [this](int i) { UpdateItemBtnImage(i); });
    ReleaseHiddenItemIcons();
    shownItemButtons = std::min(itemsInSelectedGroup.size(), btnItems.size());
    RefreshEquipStateOfItemsPanel();
}

GameDressUp::ItemButtonParts GameDressUp::PartsOfItemButton(size_t index)
{
    // Looked up once per button, not at every refresh.
    if (itemButtonParts.size() != btnItems.size()) {
        itemButtonParts.resize(btnItems.size());
        for (size_t i = 0; i < btnItems.size(); ++i) {
            SceneObject* button = btnItems[i].Get();
            itemButtonParts[i] = {ImageOn(button), ImageOnChild(button, 0), button ? button->GetChild(2) : nullptr};
        }
    }
    return itemButtonParts[index];
}

void GameDressUp::CreateNewItemsButtons()
{
    for (size_t i = btnItems.size(); i < itemsInSelectedGroup.size(); ++i) CreateNewItemButton(int(i));
}

void GameDressUp::CreateNewItemButton(int itemIndex)
{
    if (!btnStubItem) return;
    SceneObject& button = GetWorld().Instantiate(*btnStubItem, panelItems.Get());
    button.SetName("BtnItem" + std::to_string(itemIndex));
    // The lock icon's name begins the item's unlock key.
    if (SceneObject* lockIcon = button.GetChild(1)) lockIcon->SetName("LockIcon" + std::to_string(itemIndex));
    button.SetActive(true);
    button.SetAsLastSibling();
    btnItems.emplace_back(&button);
}

void GameDressUp::UpdateItemBtnImage(int itemIndex)
{
    Image* icon = PartsOfItemButton(size_t(itemIndex)).icon.Get();
    EquippableItem* item = itemsInSelectedGroup[size_t(itemIndex)].Get();
    std::shared_ptr<Sprite> sprite;
    Colour colour = Colour::White();
    bool small = item && item->GetIcon(sprite, colour);
    if (icon) {
        icon->sprite = sprite;
        icon->color = colour;
        icon->GetSceneObject().localScale = small ? Vector3{0.5f, 0.5f, 1} : Vector3::One();
    }
    CheckingUnlockItem(itemIndex);
}

void GameDressUp::ReleaseHiddenItemIcons()
{
    // Icons of the group shown before are loaded by path: hidden buttons let go of theirs, and
    // whatever nothing shows any more is freed a little later.
    for (size_t i = itemsInSelectedGroup.size(); i < std::min(shownItemButtons, btnItems.size()); ++i)
        if (Image* icon = PartsOfItemButton(i).icon.Get()) icon->sprite = nullptr;
    DynamicUnloader::ConfirmNeedUnload();
}

void GameDressUp::ResetItemsScrollRect()
{
    if (!scrollRectItems) return;
    scrollRectItems->SetHorizontalNormalizedPosition(0);
    scrollRectItems->SetVerticalNormalizedPosition(1);
}

void GameDressUp::RefreshEquipStateOfItemsPanel()
{
    wornChanges.clear();
    wornChangesOverflowed = false;
    size_t count = std::min(itemsInSelectedGroup.size(), btnItems.size());
    for (size_t i = 0; i < count; ++i) ShowWornState(i, HasItemPrefabEquipped(itemsInSelectedGroup[i].Get()));
}

void GameDressUp::ShowWornState(size_t itemIndex, bool worn)
{
    ItemButtonParts parts = PartsOfItemButton(itemIndex);
    if (Image* background = parts.background.Get()) background->sprite = worn ? btn_item_equipped : btn_item;
    // The worn mark is drawn after the icon, so no icon hides it.
    if (SceneObject* mark = parts.wornMark.Get()) mark->SetActive(worn);
}

void GameDressUp::RefreshChangedEquipState()
{
    if (wornChangesOverflowed) return RefreshEquipStateOfItemsPanel();
    // An item may be listed more than once in a group: every button of it is refreshed.
    size_t count = std::min(itemsInSelectedGroup.size(), btnItems.size());
    for (const ItemRef& changed : wornChanges) {
        const bool worn = wornPrefabs.count(changed) > 0;
        for (size_t i = 0; i < count; ++i)
            if (itemsInSelectedGroup[i] == changed) ShowWornState(i, worn);
    }
    wornChanges.clear();
}

void GameDressUp::OnItemBtnPressed(SceneObject* btnItem)
{
    int i = IndexIn(btnItems, btnItem);
    if (i >= 0 && size_t(i) < itemsInSelectedGroup.size()) ToggleItemEquippedState(itemsInSelectedGroup[size_t(i)].Get());
}

void GameDressUp::CheckingUnlockItem(int itemIndex)
{
    SceneObject* button = btnItems[size_t(itemIndex)].Get();
    SceneObject* lockIcon = button ? button->GetChild(1) : nullptr;
    if (!lockIcon) return;
    World& world = GetWorld();
    Locking* locking = Locking::Instance(world);
    int32_t numberDoll = Locking::DollNumber(world);
    std::string key = Locking::UnlockKey(lockIcon->GetName(), locking ? locking->index_group : 0, numberDoll);
    if (!world.settings || world.settings->GetInt(key, 0) == 0) {
        if (auto* lockButton = lockIcon->GetComponent<Button>()) lockButton->SetEnabled(true);
        EquippableItem* item = itemsInSelectedGroup[size_t(itemIndex)].Get();
        lockIcon->SetActive(item && item->locking);
        if (auto* animator = lockIcon->GetComponent<Animator>()) animator->SetBool("StarExit", false);
        return;
    }
    lockIcon->SetActive(false);
}

// ---- scrolling -----------------------------------------------------------------------------

void GameDressUp::CorrectScrollPosToWorkAroundOstraBugFor(ScrollRect* scrollRect)
{
    // Pulls the view off the exact end of its long axis, where added velocity would be lost.
    auto* rect = scrollRect->GetSceneObject().GetComponent<RectTransform>();
    if (!rect) return;
    Rect r = rect->GetRect();
    if (r.width > r.height)
        scrollRect->SetHorizontalNormalizedPosition(std::clamp(scrollRect->HorizontalNormalizedPosition(), 0.0001f, 0.9999f));
    else
        scrollRect->SetVerticalNormalizedPosition(std::clamp(scrollRect->VerticalNormalizedPosition(), 0.0001f, 0.9999f));
}

void GameDressUp::AddScrollVelocity(ScrollRect* scrollRect, Vector2 velocity)
{
    if (!scrollRect) return;
    CorrectScrollPosToWorkAroundOstraBugFor(scrollRect);
    scrollRect->velocity = scrollRect->velocity + velocity;
}

void GameDressUp::ScrollUpItemGroupsList() { AddScrollVelocity(scrollRectItemGroups.Get(), {0, -500}); }
void GameDressUp::ScrollDownItemGroupsList() { AddScrollVelocity(scrollRectItemGroups.Get(), {0, 500}); }
void GameDressUp::ScrollLeftItemGroupsList() { AddScrollVelocity(scrollRectItemGroups.Get(), {500, 0}); }
void GameDressUp::ScrollRightItemGroupsList() { AddScrollVelocity(scrollRectItemGroups.Get(), {-500, 0}); }
void GameDressUp::ScrollUpItemsList() { AddScrollVelocity(scrollRectItems.Get(), {0, -500}); }
void GameDressUp::ScrollDownItemsList() { AddScrollVelocity(scrollRectItems.Get(), {0, 500}); }
void GameDressUp::ScrollLeftItemsList() { AddScrollVelocity(scrollRectItems.Get(), {500, 0}); }
void GameDressUp::ScrollRightItemsList() { AddScrollVelocity(scrollRectItems.Get(), {-500, 0}); }

} // namespace Tovi::SlotDecorator
