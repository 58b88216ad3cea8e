#include "dressup/EquippableItem.h"

#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/FieldTraits.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& EquippableItem::Description()
{
    static const ClassDescription d{ClassBuilder<EquippableItem, CheckedScriptlet>("EquippableItem")
                                        .Field("neededSlots", &EquippableItem::neededSlots)
                                        .Field("iconSprite", &EquippableItem::iconSprite, CanBeNull)
                                        .Field("iconColor", &EquippableItem::iconColor)
                                        .Field("customBtnBg", &EquippableItem::customBtnBg, CanBeNull)
                                        .Field("locking", &EquippableItem::locking)};
    return d;
}

bool EquippableItem::GetIcon(std::shared_ptr<Sprite>& outSprite, Colour& outColor) const
{
    if (iconSprite) {
        outSprite = iconSprite;
        outColor = iconColor;
    } else {
        auto* renderer = GetSceneObject().GetComponentInChildren<SpriteRenderer>();
        if (!renderer) return false;
        outSprite = renderer->sprite;
        outColor = renderer->color;
    }
    return outSprite && outSprite->rect.width < 50 && outSprite->rect.height < 50;
}

EquippableItem* EquippableItem::GetEquippableItemToWhichSpriteBelongs(const SpriteRenderer* spr)
{
    if (!spr) return nullptr;
    for (SceneObject* o = &spr->GetSceneObject(); o; o = o->GetParent())
        if (auto* item = o->GetComponent<EquippableItem>()) return item;
    return nullptr;
}

} // namespace Tovi::SlotDecorator
