#pragma once
#include <memory>
#include <vector>

#include "dressup/EquippableItem.h"

namespace Tovi::SlotDecorator {

// A group of items: one button on the group panel. A disabled camera on the group or a
// descendant is the group's framing marker.
class EquippableItemGroup : public CheckedScriptlet {
    PLATFORM_COMPONENT(EquippableItemGroup)
public:
    std::shared_ptr<Platform::Sprite> icon;
    std::vector<Platform::Ref<EquippableItem>> items;
    std::shared_ptr<Platform::Sprite> customBtnBg;
};

} // namespace Tovi::SlotDecorator
