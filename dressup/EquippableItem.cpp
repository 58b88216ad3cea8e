/*
 * Describes the item component's fields to the platform, finds the picture for an item's button,
 * and finds the item that owns a sprite. The icon lookup keeps its converted resource name and its
 * last renderer in mutable members, so repeated calls on a const item stay cheap.
 */
#include "dressup/EquippableItem.h"

#include "platform/graphics/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/runtime/World.h"
#include "resources/PathSetting.h"
#include "platform/runtime/FieldTraits.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& EquippableItem::Description()
{
    static const ClassDescription d{ClassBuilder<EquippableItem, CheckedScriptlet>("EquippableItem")
                                        .Field("neededSlots", &EquippableItem::neededSlots)
                                        .Field("iconSprite", &EquippableItem::iconSprite, CanBeNull)
                                        .Field("iconTexturePath", &EquippableItem::iconTexturePath, CanBeEmpty)
                                        .Field("iconColor", &EquippableItem::iconColor)
                                        .Field("customBtnBg", &EquippableItem::customBtnBg, CanBeNull)
                                        .Field("locking", &EquippableItem::locking)};
    return d;
}

bool EquippableItem::GetIcon(std::shared_ptr<Sprite>& outSprite, Colour& outColor) const
{
    std::shared_ptr<Sprite> byPath;
    if (!iconSprite && !iconTexturePath.empty() && GetWorld().resources) {
        // The conversion edits its argument in place, so it works on a copy. It runs again only
        // when the path differs from the one converted last; the load below is still requested on
        // each call.
        if (iconResourceNameFrom_ != iconTexturePath) {
            iconResourceNameFrom_ = iconTexturePath;
            iconResourceName_ = iconTexturePath;
            PathSetting::MakeImageResourcePath(iconResourceName_);
        }
        byPath = GetWorld().resources->LoadSprite(iconResourceName_);
    }
    // A path that yields no sprite falls through to the renderer search.
    if (iconSprite || byPath) {
        outSprite = iconSprite ? iconSprite : byPath;
        outColor = iconColor;
    } else {
        auto* renderer = iconRenderer_.Get();
        // A kept renderer that is gone or hidden is searched for again; a null result is kept too,
        // so the next call searches anew.
        if (!renderer || !renderer->GetSceneObject().IsActiveInHierarchy()) {
            renderer = GetSceneObject().GetComponentInChildren<SpriteRenderer>();
            iconRenderer_ = renderer;
        }
        // Also the answer for a large picture, so false alone does not tell the caller that none
        // was found.
        if (!renderer) return false;
        outSprite = renderer->sprite;
        outColor = renderer->color;
    }
    // Both sides must be under 50: 49 by 49 is small, 50 by 20 is not.
    return outSprite && outSprite->rect.width < 50 && outSprite->rect.height < 50;
}

EquippableItem* EquippableItem::GetEquippableItemToWhichSpriteBelongs(const SpriteRenderer* spr)
{
    if (!spr) return nullptr;
    // Starts at the sprite's own object and climbs, so with nested items the innermost one wins.
    for (SceneObject* o = &spr->GetSceneObject(); o; o = o->GetParent())
        if (auto* item = o->GetComponent<EquippableItem>()) return item;
    return nullptr;
}

} // namespace Tovi::SlotDecorator
