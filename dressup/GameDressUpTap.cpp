// Tap to unequip: a touch on a worn item asks whether to take it off.
#include "ads/MediatonControl.h"
#include "dressup/GameDressUp.h"
#include "platform/runtime/World.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

// The handler captures `this`, so the subscription must end before the component does; the token
// kept here is what OnDisable needs to end it.
void GameDressUp::OnEnable()
{
    if (touchScreen)
        touchDownToken = touchScreen->OnTouchDownEvent.Subscribe([this](Vector3 tapPos) { HandleOnTouchDownEvent(tapPos); });
}

void GameDressUp::OnDisable()
{
    if (touchScreen && touchDownToken) touchScreen->OnTouchDownEvent.Unsubscribe(touchDownToken);
    // Cleared so that a second OnDisable, or one after an OnEnable that found no touch screen,
    // does not use an old token.
    touchDownToken = 0;
}

void GameDressUp::HandleOnTouchDownEvent(Vector3 tapPos)
{
    EquippableItem* item = EquippableItem::GetEquippableItemToWhichSpriteBelongs(GetFrontmostSpriteAtTapPos(tapPos));
    // Stored before the checks, so each touch replaces the earlier candidate, with null when no
    // item was hit. OnUnequipItemA reads it once the player answers.
    _displayedEquippableItemToUnequip = item;
    if (!item || !HasDisplayedItemEquipped(item) || !CanUnequipItemWithoutReplacement(item)) return;
    if (popupUnequipQ) popupUnequipQ->SetActive(true);
    PlaySfx(sfxPopup);
    std::shared_ptr<Sprite> sprite;
    Colour colour = Colour::White();
    item->GetIcon(sprite, colour); // the image keeps its scale here
    if (imgItemToUnequip) {
        imgItemToUnequip->sprite = sprite;
        imgItemToUnequip->color = colour;
    }
}

SpriteRenderer* GameDressUp::GetFrontmostSpriteAtTapPos(Vector3 tapPos) const
{
    if (!camera) return nullptr;
    Vector3 world = camera->ScreenToWorldPoint(tapPos);
    return GetFrontmostSpriteFromColliders(Physics2D::OverlapPointAll(GetWorld(), {world.x, world.y}));
}

SpriteRenderer* GameDressUp::GetFrontmostSpriteFromColliders(const std::vector<Collider2D*>& colliders)
{
    // Sprites with sorting orders 3, 7, 7 give the first 7. Colliders without a renderer are
    // passed over, and null comes back when none is left.
    SpriteRenderer* best = nullptr;
    for (Collider2D* collider : colliders) {
        auto* renderer = collider->GetSceneObject().GetComponent<SpriteRenderer>();
        if (!renderer) continue;
        // Strictly greater: a tie goes to the collider listed first.
        if (!best || renderer->sortingOrder > best->sortingOrder) best = renderer;
    }
    return best;
}

void GameDressUp::OnUnequipItemA(bool wantsToUnequip)
{
    if (popupUnequipQ) popupUnequipQ->SetActive(false);
    if (wantsToUnequip) {
        UnequipDisplayedItem(_displayedEquippableItemToUnequip.Get());
        PlaySfx(sfxItemOff);
        // The equip state is refreshed before the event, so its listeners run after the change is
        // complete.
        RefreshChangedEquipState();
        onOutfitChangedByPlayer.Raise();
    }
    // Dropped on either answer, so a later answer cannot act on this item again.
    _displayedEquippableItemToUnequip = nullptr;
}

void GameDressUp::OnBtnResetPressed()
{
    ResetEverything();
    onOutfitChangedByPlayer.Raise();
    MediatonControl::ShowInterstitial(GetWorld());
}

} // namespace Tovi::SlotDecorator
