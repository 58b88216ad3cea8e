#pragma once
// The dress-up screen's controller, on the camera object. It owns the outfit: the slot
// table of worn templates and the displayed copies of them under the doll. Its operations
// are split by concern: outfit rules (GameDressUpOutfit.cpp), panels (GameDressUpPanels.cpp),
// camera framing (GameDressUpCamera.cpp), tap to unequip (GameDressUpTap.cpp) and the
// screenshot popup (GameDressUpScreenshot.cpp).

#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dressup/EquippableItem.h"
#include "dressup/EquippableItemGroup.h"
#include "dressup/EquippableItemGroupList.h"
#include "framework/TouchScreen.h"
#include "platform/audio/AudioClip.h"
#include "platform/graphics/Camera.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Tovi::SlotDecorator {

class GameDressUp : public CheckedScriptlet {
    PLATFORM_COMPONENT(GameDressUp)
public:
    using ItemRef = Platform::Ref<EquippableItem>;

    // Configured in the scene.
    std::vector<Platform::Ref<EquippableItemGroupList>> itemGroupsLists;
    std::vector<Slot> slotsThatCantBeEmpty;
    Platform::Ref<Platform::SceneObject> doll;
    Platform::List<Platform::Ref<Platform::SceneObject>> btnItems; // item buttons, in creation order

    bool HasItemPrefabEquipped(const EquippableItem* equippableItemPrefab) const;
    void EquipItemPrefab(EquippableItem* equippableItemPrefab);
    void UnequipItemPrefab(EquippableItem* equippableItemPrefab);
    void UnequipDisplayedItem(EquippableItem* displayedEquippableItem);
    bool HasDisplayedItemEquipped(const EquippableItem* displayedEquippableItem) const;
    void ToggleItemEquippedState(EquippableItem* equippableItem);

    // Panels; bound to UI controls in the scene.
    void ViewItemGroupList(int index);
    void OnItemGroupBtnPressed(Platform::SceneObject* btnItemGroup);
    void OnItemBtnPressed(Platform::SceneObject* btnItem);
    void ScrollUpItemGroupsList();
    void ScrollDownItemGroupsList();
    void ScrollLeftItemGroupsList();
    void ScrollRightItemGroupsList();
    void ScrollUpItemsList();
    void ScrollDownItemsList();
    void ScrollLeftItemsList();
    void ScrollRightItemsList();

    // Tap to unequip.
    void OnUnequipItemA(bool wantsToUnequip);
    void OnBtnResetPressed();

    // Screenshot popup.
    void MakeScreenshotToGallery();
    void ShowScreenshotStatusPopup(const std::string& msg);
    void CloseScreenshotStatusPopup();

    // Raised after the player changed the outfit: an item button, a take-off from the doll, a
    // reset. Changes made through EquipItemPrefab / UnequipItemPrefab by code do not raise it.
    Platform::Event<> onOutfitChangedByPlayer;
    void RefreshEquipStateOfItemsPanel();

    // Read-only views for the screen's other parts and for tests.
    const EquippableItem* WornInSlot(Slot slot) const { return itemPrefabsForSlots[size_t(slot)].Get(); }
    EquippableItem* DisplayedItemOf(const EquippableItem* prefab) const;
    int SelectedItemGroupIndex() const { return selectedItemGroupIndex; }
    int ViewedItemGroupListIndex() const { return viewedItemGroupListIndex; }
    const std::vector<ItemRef>& ItemsInSelectedGroup() const { return itemsInSelectedGroup; }
    const std::vector<Platform::Ref<Platform::SceneObject>>& ItemGroupButtons() const { return btnItemGroups; }
    EquippableItem* ItemToUnequip() const { return _displayedEquippableItemToUnequip.Get(); }
    // Goes up with every item put on or taken off: per-frame readers of the outfit look again
    // only when it moved.
    uint64_t OutfitVersion() const { return outfitVersion; }

protected:
    void OnAwake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Outfit rules.
    void UnequipAllItemsSharingSlotWithItemPrefab(EquippableItem* equippableItemPrefab);
    bool CanUnequipItemWithoutReplacement(const EquippableItem* equippableItem) const;
    void UnequipAllItems();
    void EquipDefaultItems();
    void ResetEverything();

    // Panels.
    void PopulateItemGroupsButtons();
    void ResetItemGroupsScrollRect();
    void CreateNewItemGroupsButtons();
    void CreateNewItemGroupButton(int itemGroupIndex);
    void UpdateItemGroupBtnImage(int itemGroupIndex);
    void SelectItemGroup(int groupIndex);
    void RefreshSelectedStateOfItemGroupsPanel();
    void PopulateItemsButtons();
    void CreateNewItemsButtons();
    void CreateNewItemButton(int itemIndex);
    void UpdateItemBtnImage(int itemIndex);
    void ResetItemsScrollRect();
    // Only the item buttons in view, and a viewport's length either side, are shown and filled;
    // the others keep their places in the layout, hidden. The view is followed every frame.
    void KeepPlacesOfItemButtons();
    std::pair<size_t, size_t> ItemButtonsInView() const;
    void ShowItemButtons(size_t begin, size_t end, bool refill);
    void FollowItemsScroll();
    // Only the buttons of items put on or taken off since the last refresh.
    void RefreshChangedEquipState();
    struct ItemButtonParts {
        Platform::Ref<Platform::Image> background, icon;
        Platform::Ref<Platform::SceneObject> wornMark; // child 2, when the button has one
    };
    ItemButtonParts PartsOfItemButton(size_t index);
    void ShowWornState(size_t itemIndex, bool worn);
    void NoteWornChange(EquippableItem* equippableItemPrefab);
    void CorrectScrollPosToWorkAroundOstraBugFor(Platform::ScrollRect* scrollRect);
    void AddScrollVelocity(Platform::ScrollRect* scrollRect, Platform::Vector2 velocity);
    void CheckingUnlockItem(int itemIndex);

    // Camera framing.
    void SetCameraParamsForItemGroup(int groupIndex);
    void LerpCameraToPosAndSize(Platform::Vector3 reqPos, float reqSize);
    void SetCameraPosAndSize(Platform::Vector3 reqPos, float reqSize);
    Platform::FrameRoutine LerpCameraToPosAndSizeCoroutine(Platform::Vector3 reqPos, float reqSize);
    // Where the camera must stand for a framing marker to show its part of the doll inside
    // `framingArea` (the free space between the panels) as that lies on the screen now.
    void FitFramingToArea(Platform::Vector3& pos, float& size) const;
    Platform::Rect FramingAreaOnScreen() const;
    void RefitFramingIfTheScreenChanged();

    void PlaySfx(const std::shared_ptr<Platform::AudioClip>& clip) const;

    // Tap to unequip.
    void HandleOnTouchDownEvent(Platform::Vector3 tapPos);
    Platform::SpriteRenderer* GetFrontmostSpriteAtTapPos(Platform::Vector3 tapPos) const;
    static Platform::SpriteRenderer* GetFrontmostSpriteFromColliders(const std::vector<Platform::Collider2D*>& colliders);

    Platform::Ref<TouchScreen> touchScreen;
    Platform::Ref<Platform::Camera> camera;
    std::vector<ItemRef> itemsEquippedByDefault;
    float cameraTransitionDurationSec = 0;
    Platform::Ref<Platform::SceneObject> panelItemGroups;
    Platform::Ref<Platform::SceneObject> btnStubItemGroup;
    Platform::Ref<Platform::SceneObject> panelItems;
    Platform::Ref<Platform::SceneObject> btnStubItem;
    Platform::Ref<Platform::ScrollRect> scrollRectItemGroups;
    Platform::Ref<Platform::ScrollRect> scrollRectItems;
    std::shared_ptr<Platform::Sprite> btn_item;
    std::shared_ptr<Platform::Sprite> btn_item_equipped;
    std::shared_ptr<Platform::Sprite> btn_item_group;
    std::shared_ptr<Platform::Sprite> btn_item_group_selected;
    Platform::Ref<Platform::SceneObject> popupUnequipQ;
    Platform::Ref<Platform::Image> imgItemToUnequip;
    Platform::Ref<Platform::SceneObject> popupScreenshot;
    Platform::Ref<Platform::RectTransform> framingArea; // none: a framing fills the screen
    // On a screen wider than high, where the tabs and round buttons leave the middle free:
    // the doll may stand taller there. None: `framingArea` in every orientation.
    Platform::Ref<Platform::RectTransform> framingAreaLandscape;
    Platform::Ref<Platform::AudioSource> sfxSource;
    std::shared_ptr<Platform::AudioClip> sfxItemOn;
    std::shared_ptr<Platform::AudioClip> sfxItemOff;
    std::shared_ptr<Platform::AudioClip> sfxPopup;
    Platform::Ref<Platform::SceneObject> canvas;                  // read by no operation
    std::shared_ptr<Platform::AudioClip> audioMakeScreenshot;     // read by no operation

    // Run-time state.
    std::vector<ItemRef> itemPrefabsForSlots = std::vector<ItemRef>(SlotCount); // the slot table
    std::unordered_map<ItemRef, ItemRef> displayedItemsForPrefabs;               // template -> displayed
    std::unordered_set<ItemRef> wornPrefabs;  // in at least one slot of the table
    static constexpr size_t MaxWornChanges = 64;
    std::vector<ItemRef> wornChanges;         // since the last refresh of the item buttons
    bool wornChangesOverflowed = false;
    uint64_t outfitVersion = 0;
    std::vector<ItemButtonParts> itemButtonParts; // beside btnItems
    // The item buttons shown, [begin, end) of btnItems; at first any of them may be.
    size_t shownItemsBegin = 0, shownItemsEnd = SIZE_MAX;
    bool itemPlacesKept = false; // the layout keeps the places of hidden item buttons
    size_t itemPoolFirstChild = 0; // btnItems[0] among the item panel's children
    struct FollowedView {
        Platform::Vector2 contentPosition;
        Platform::Vector3 contentScale;
        int screenWidth = 0, screenHeight = 0;
        Platform::Rect safeArea;
        friend bool operator==(const FollowedView&, const FollowedView&) = default;
    };
    FollowedView followedView; // what the shown item buttons were last chosen for
    int viewedItemGroupListIndex = 0;
    std::vector<Platform::Ref<EquippableItemGroup>> viewedItemGroups;
    int selectedItemGroupIndex = -1;
    std::vector<ItemRef> itemsInSelectedGroup;
    std::vector<Platform::Ref<Platform::SceneObject>> btnItemGroups;
    ItemRef _displayedEquippableItemToUnequip;
    Platform::Event<Platform::Vector3>::Token touchDownToken = 0;
    Platform::Vector3 defaultCameraPos{0, 0, -10};
    float defaultCameraOrthoSize = 8;
    // The marker framed last and the framing area it was fitted to, to fit it again when the
    // screen or its safe area changes.
    bool framingFitted = false;
    Platform::Vector3 framedMarkerPos;
    float framedMarkerSize = 0;
    Platform::Rect framedArea;
    Platform::Vector2 framedScreen;
};

} // namespace Tovi::SlotDecorator
