#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dressup/Slot.h"
#include "framework/CheckedScriptlet.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/SpriteRenderer.h"

namespace Tovi::SlotDecorator {

// An item of the catalogue (a template) or its displayed copy on the doll.
class EquippableItem : public CheckedScriptlet {
    PLATFORM_COMPONENT(EquippableItem)
public:
    std::vector<Slot> neededSlots;
    std::shared_ptr<Platform::Sprite> iconSprite;
    // Project path of the button picture, loaded by resource name while a panel shows it.
    std::string iconTexturePath;
    Platform::Colour iconColor = Platform::Colour::White();
    std::shared_ptr<Platform::Sprite> customBtnBg;
    bool locking = false;

    // The picture of the item: iconSprite and iconColor when set, else the picture under
    // iconTexturePath, else the first sprite renderer on the item (depth first, inactive
    // objects skipped). The caller presets the
    // outputs, which stay as they are when there is no picture. True for a small picture:
    // under 50 texture pixels on both sides.
    bool GetIcon(std::shared_ptr<Platform::Sprite>& outSprite, Platform::Colour& outColor) const;

    // The item that a sprite belongs to: on its object or the nearest ancestor.
    static EquippableItem* GetEquippableItemToWhichSpriteBelongs(const Platform::SpriteRenderer* spr);

private:
    // Kept while it is live and shown: every item button that comes into view asks again, and
    // an item's pictures are not added in front of it after loading.
    mutable Platform::Ref<Platform::SpriteRenderer> iconRenderer_;
    mutable std::string iconResourceName_, iconResourceNameFrom_;
};

} // namespace Tovi::SlotDecorator
