// The group panel and the item panel. Buttons are pooled: made from a hidden template when
// more are needed than ever before, hidden when not needed, never destroyed.
#include <algorithm>

#include "dressup/GameDressUp.h"
#include "platform/runtime/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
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

int IndexIn(const std::vector<Ref<SceneObject>>& pool, SceneObject* button, size_t firstLookAt = 0, size_t firstLookEnd = 0)
{
    // By handle: nothing is looked up for the buttons passed over.
    const Ref<SceneObject> wanted(button);
    firstLookEnd = std::min(firstLookEnd, pool.size());
    for (size_t i = std::min(firstLookAt, firstLookEnd); i < firstLookEnd; ++i)
        if (pool[i] == wanted) return int(i);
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
    if (btnItems.size() < itemsInSelectedGroup.size()) CreateNewItemsButtons();
    KeepPlacesOfItemButtons();
    ResetItemsScrollRect();
    // Costs follow what the panel shows: the buttons in view are filled, those shown before hidden.
    auto [begin, end] = ItemButtonsInView();
    ShowItemButtons(begin, end, true);
    followedView = {};
    wornChanges.clear();
    wornChangesOverflowed = false;
}

void GameDressUp::KeepPlacesOfItemButtons()
{
    LayoutGroup* layout = panelItems ? panelItems->GetComponent<LayoutGroup>() : nullptr;
    itemPlacesKept = false;
    if (!layout) return;
    // The pool's buttons are the content's last children, in creation order; anything else
    // among them, and every button is shown and stacked as a plain child.
    const size_t count = std::min(itemsInSelectedGroup.size(), btnItems.size());
    SceneObject* first = btnItems.empty() ? nullptr : btnItems[0].Get();
    const size_t at = first && first->GetParent() == panelItems.Get() ? first->GetSiblingIndex() : SIZE_MAX;
    itemPlacesKept = count > 0 && at != SIZE_MAX && panelItems->ChildCount() == at + btnItems.size() &&
                     panelItems->GetChild(at + count - 1) == btnItems[count - 1].Get() &&
                     panelItems->GetChild(at + btnItems.size() - 1) == btnItems.back().Get();
    itemPoolFirstChild = at;
    // Nothing of the pool is placed until the buttons in view are known.
    layout->KeepPlaces(at, itemPlacesKept ? count : 0, 0, 0);
}

std::pair<size_t, size_t> GameDressUp::ItemButtonsInView() const
{
    const size_t count = std::min(itemsInSelectedGroup.size(), btnItems.size());
    LayoutGroup* layout = panelItems ? panelItems->GetComponent<LayoutGroup>() : nullptr;
    Rect view;
    if (!itemPlacesKept || !layout || !scrollRectItems || !scrollRectItems->VisibleContentRect(view)) return {0, count};
    // A viewport's length more on either side: a fling or a drag never shows a button before
    // it is filled, even with a frame between the move and the fill.
    view = {view.x - view.width, view.y - view.height, view.width * 3, view.height * 3};
    auto [begin, end] = layout->KeptPlacesWithin(view);
    return {std::min(begin, count), std::min(end, count)};
}

void GameDressUp::ShowItemButtons(size_t begin, size_t end, bool refill)
{
    const auto inside = [](size_t i, size_t b, size_t e) { return i >= b && i < e; };
    // Hidden first: the buttons shown before that are not wanted now (at first, any of them).
    const size_t hideEnd = std::min(shownItemsEnd, btnItems.size());
    bool hidden = false;
    for (size_t i = std::min(shownItemsBegin, hideEnd); i < hideEnd; ++i) {
        if (inside(i, begin, end)) continue;
        if (SceneObject* button = btnItems[i].Get(); button && button->IsActiveSelf()) {
            button->SetActive(false);
            // Icons loaded by path go with their buttons: whatever nothing shows is freed later.
            if (Image* icon = PartsOfItemButton(i).icon.Get()) icon->sprite = nullptr;
            hidden = true;
        }
    }
    for (size_t i = begin; i < end; ++i) {
        if (!refill && inside(i, shownItemsBegin, shownItemsEnd)) continue;
        SceneObject* button = btnItems[i].Get();
        if (!button) continue;
        button->SetActive(true);
        UpdateItemBtnImage(int(i));
        ShowWornState(i, HasItemPrefabEquipped(itemsInSelectedGroup[i].Get()));
    }
    shownItemsBegin = begin;
    shownItemsEnd = end;
    if (hidden) DynamicUnloader::ConfirmNeedUnload(GetWorld());
    // Placed now, so that what was shown is where it belongs before the frame goes on.
    if (LayoutGroup* layout = itemPlacesKept && panelItems ? panelItems->GetComponent<LayoutGroup>() : nullptr) {
        layout->KeepPlaces(itemPoolFirstChild, std::min(itemsInSelectedGroup.size(), btnItems.size()), begin, end);
        if (layout->IsActiveAndEnabled()) layout->Rebuild();
    }
}

void GameDressUp::FollowItemsScroll()
{
    if (!itemPlacesKept || !scrollRectItems || !scrollRectItems->content) return;
    // The view moves over the content only when the content moves or the screen changes.
    const RectTransform& content = *scrollRectItems->content;
    const Screen& screen = GetWorld().screen;
    const FollowedView now{content.anchoredPosition, content.GetSceneObject().localScale, screen.width, screen.height,
                           screen.safeArea};
    if (followedView == now) return;
    followedView = now;
    auto [begin, end] = ItemButtonsInView();
    if (begin != shownItemsBegin || end != shownItemsEnd) ShowItemButtons(begin, end, false);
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
    // Hidden like the stub until it comes into view; its components are created then.
    button.SetActive(false);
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
    // Buttons out of view are filled as they come into it.
    const size_t end = std::min({shownItemsEnd, itemsInSelectedGroup.size(), btnItems.size()});
    for (size_t i = std::min(shownItemsBegin, end); i < end; ++i) ShowWornState(i, HasItemPrefabEquipped(itemsInSelectedGroup[i].Get()));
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
    // An item may be listed more than once in a group: every button of it in view is refreshed.
    const size_t end = std::min({shownItemsEnd, itemsInSelectedGroup.size(), btnItems.size()});
    for (const ItemRef& changed : wornChanges) {
        const bool worn = wornPrefabs.count(changed) > 0;
        for (size_t i = std::min(shownItemsBegin, end); i < end; ++i)
            if (itemsInSelectedGroup[i] == changed) ShowWornState(i, worn);
    }
    wornChanges.clear();
}

void GameDressUp::OnItemBtnPressed(SceneObject* btnItem)
{
    // A pressed button is nearly always one in view.
    int i = IndexIn(btnItems, btnItem, shownItemsBegin, shownItemsEnd);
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
