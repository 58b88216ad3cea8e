#pragma once
// A column: children top to bottom, the content as high as they are.

#include "platform/ui/LayoutGroup.h"

namespace Platform {

class VerticalLayoutGroup : public LayoutGroup {
    PLATFORM_COMPONENT(VerticalLayoutGroup)
protected:
    bool IsVertical() const override { return true; }
};

} // namespace Platform
