#pragma once
// A row: children left to right, the content as wide as they are.

#include "platform/ui/LayoutGroup.h"

namespace Platform {

class HorizontalLayoutGroup : public LayoutGroup {
    PLATFORM_COMPONENT(HorizontalLayoutGroup)
protected:
    bool IsVertical() const override { return false; }
};

} // namespace Platform
