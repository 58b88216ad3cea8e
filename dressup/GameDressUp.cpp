/*
 * Describes the dress-up controller's fields and operations by name, and runs its start, its frame
 * update and its full reset. OnAwake records the camera's starting pose and then resets, which
 * hides the popups, clears the outfit, opens the first group list and puts on the default items.
 * From then on Update looks for the Escape key and keeps the camera framing and the item buttons
 * in step with the screen and the scroll position. The outfit, panel and camera methods called
 * here work on the same object's state.
 */
#include "dressup/GameDressUp.h"

#include "audio/Sound.h"
#include "platform/runtime/World.h"
#include "platform/app/AppServices.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& GameDressUp::Description()
{
    // Built once, on the first call, and kept for the life of the program, so a reference handed
    // out, such as the one given to the component registry, stays valid. Names are plain strings
    // beside the member pointers: renaming a member does not change the name that a scene uses.
    // Not every member has an entry; bookkeeping such as wornPrefabs, outfitVersion and
    // followedView is left out.
    static const ClassDescription d{
        ClassBuilder<GameDressUp, CheckedScriptlet>("GameDressUp")
            .Requires({&Camera::Description()})
            .Requires({&TouchScreen::Description()})
            .Field("touchScreen", &GameDressUp::touchScreen, AutoLink | Private)
            .Field("camera", &GameDressUp::camera, AutoLink | Private)
            .Field("itemGroupsLists", &GameDressUp::itemGroupsLists)
            .Field("itemsEquippedByDefault", &GameDressUp::itemsEquippedByDefault, CanBeEmpty | Private)
            .Field("slotsThatCantBeEmpty", &GameDressUp::slotsThatCantBeEmpty, CanBeEmpty)
            .Field("doll", &GameDressUp::doll)
            .Field("cameraTransitionDurationSec", &GameDressUp::cameraTransitionDurationSec, CanBeZero | Private)
            .Field("panelItemGroups", &GameDressUp::panelItemGroups, Private)
            .Field("btnStubItemGroup", &GameDressUp::btnStubItemGroup, Private)
            .Field("panelItems", &GameDressUp::panelItems, Private)
            .Field("btnStubItem", &GameDressUp::btnStubItem, Private)
            .Field("scrollRectItemGroups", &GameDressUp::scrollRectItemGroups, Private)
            .Field("scrollRectItems", &GameDressUp::scrollRectItems, Private)
            .Field("btn_item", &GameDressUp::btn_item, Private)
            .Field("btn_item_equipped", &GameDressUp::btn_item_equipped, Private)
            .Field("btn_item_group", &GameDressUp::btn_item_group, Private)
            .Field("btn_item_group_selected", &GameDressUp::btn_item_group_selected, Private)
            .Field("popupUnequipQ", &GameDressUp::popupUnequipQ, Private)
            .Field("imgItemToUnequip", &GameDressUp::imgItemToUnequip, Private)
            .Field("popupScreenshot", &GameDressUp::popupScreenshot, Private)
            .Field("framingArea", &GameDressUp::framingArea, CanBeNull | Private)
            .Field("framingAreaLandscape", &GameDressUp::framingAreaLandscape, CanBeNull | Private)
            .Field("sfxSource", &GameDressUp::sfxSource, CanBeNull | Private)
            .Field("sfxItemOn", &GameDressUp::sfxItemOn, CanBeNull | Private)
            .Field("sfxItemOff", &GameDressUp::sfxItemOff, CanBeNull | Private)
            .Field("sfxPopup", &GameDressUp::sfxPopup, CanBeNull | Private)
            .Field("canvas", &GameDressUp::canvas, CanBeNull | Private)
            .Field("audioMakeScreenshot", &GameDressUp::audioMakeScreenshot, CanBeNull | Private)
            .Field("itemPrefabsForSlots", &GameDressUp::itemPrefabsForSlots, CanHaveNullElements | RunTime)
            .Field("displayedItemsForPrefabs", &GameDressUp::displayedItemsForPrefabs, RunTime)
            .Field("viewedItemGroupListIndex", &GameDressUp::viewedItemGroupListIndex, RunTime)
            .Field("viewedItemGroups", &GameDressUp::viewedItemGroups, RunTime)
            .Field("selectedItemGroupIndex", &GameDressUp::selectedItemGroupIndex, RunTime)
            .Field("itemsInSelectedGroup", &GameDressUp::itemsInSelectedGroup, RunTime)
            .Field("btnItemGroups", &GameDressUp::btnItemGroups, RunTime)
            .Field("btnItems", &GameDressUp::btnItems)
            .Field("defaultCameraPos", &GameDressUp::defaultCameraPos, RunTime)
            .Field("defaultCameraOrthoSize", &GameDressUp::defaultCameraOrthoSize, RunTime)
            .Field("_displayedEquippableItemToUnequip", &GameDressUp::_displayedEquippableItemToUnequip, RunTime)
            .Field("framingFitted", &GameDressUp::framingFitted, RunTime)
            .Field("framedMarkerPos", &GameDressUp::framedMarkerPos, RunTime)
            .Field("framedMarkerSize", &GameDressUp::framedMarkerSize, RunTime | CanBeZero)
            .Operation("ViewItemGroupList", &GameDressUp::ViewItemGroupList)
            .Operation("OnItemGroupBtnPressed", &GameDressUp::OnItemGroupBtnPressed)
            .Operation("OnItemBtnPressed", &GameDressUp::OnItemBtnPressed)
            .Operation("ScrollUpItemGroupsList", &GameDressUp::ScrollUpItemGroupsList)
            .Operation("ScrollDownItemGroupsList", &GameDressUp::ScrollDownItemGroupsList)
            .Operation("ScrollLeftItemGroupsList", &GameDressUp::ScrollLeftItemGroupsList)
            .Operation("ScrollRightItemGroupsList", &GameDressUp::ScrollRightItemGroupsList)
            .Operation("ScrollUpItemsList", &GameDressUp::ScrollUpItemsList)
            .Operation("ScrollDownItemsList", &GameDressUp::ScrollDownItemsList)
            .Operation("ScrollLeftItemsList", &GameDressUp::ScrollLeftItemsList)
            .Operation("ScrollRightItemsList", &GameDressUp::ScrollRightItemsList)
            .Operation("OnUnequipItemA", &GameDressUp::OnUnequipItemA)
            .Operation("OnBtnResetPressed", &GameDressUp::OnBtnResetPressed)
            .Operation("MakeScreenshotToGallery", &GameDressUp::MakeScreenshotToGallery)
            .Operation("ShowScreenshotStatusPopup", &GameDressUp::ShowScreenshotStatusPopup)
            .Operation("CloseScreenshotStatusPopup", &GameDressUp::CloseScreenshotStatusPopup)};
    return d;
}

void GameDressUp::OnAwake()
{
    // Both defaults are taken before ResetEverything, so they hold the pose from before this
    // controller opens its first group list.
    defaultCameraPos = GetSceneObject().GetPosition();
    // Without a camera the initial size of 8 from the class stays.
    if (camera) defaultCameraOrthoSize = camera->orthographicSize;
    ResetEverything();
}

void GameDressUp::Update()
{
    // Where the world has no app service, Escape does nothing. There is no return after Quit, so
    // the rest of the frame's work does not depend on the key.
    if (GetWorld().input.GetKeyDown(KeyCode::Escape) && GetWorld().app) GetWorld().app->Quit();
    // Polled on each frame, as a change of the screen or its safe area is noticed by comparison
    // and not by an event.
    RefitFramingIfTheScreenChanged();
    FollowItemsScroll();
}

// A null clip is silent, so callers can pass sfxItemOn, sfxItemOff or sfxPopup without checking
// whether the scene set them. The source may be null too and is passed on as it is.
void GameDressUp::PlaySfx(const std::shared_ptr<AudioClip>& clip) const
{
    if (clip) Audio::Sound::Play(sfxSource.Get(), clip);
}

// Leaves the screen as it is after start: no popup, the first list in view and the default outfit
// on.
void GameDressUp::ResetEverything()
{
    if (popupScreenshot) popupScreenshot->SetActive(false);
    if (popupUnequipQ) popupUnequipQ->SetActive(false);
    // Has to come before EquipDefaultItems; in the other order the defaults would be taken off
    // again at once.
    UnequipAllItems();
    // Index 0 exists only when the scene configured at least one list. With none, the panels are
    // left alone and the default items still go on.
    if (!itemGroupsLists.empty()) ViewItemGroupList(0);
    EquipDefaultItems();
}

} // namespace Tovi::SlotDecorator
