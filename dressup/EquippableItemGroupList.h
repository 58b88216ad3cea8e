#pragma once
#include <memory>
#include <vector>

#include "dressup/EquippableItemGroup.h"

namespace Tovi::SlotDecorator {

// The groups that the group panel shows at one time.
class EquippableItemGroupList : public CheckedScriptlet {
    PLATFORM_COMPONENT(EquippableItemGroupList)
public:
    std::shared_ptr<Platform::Sprite> icon;
    std::vector<Platform::Ref<EquippableItemGroup>> groups;
};

} // namespace Tovi::SlotDecorator
