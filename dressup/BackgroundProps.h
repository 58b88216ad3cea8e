#pragma once
// On a background picture's item: the decorations that belong with it. When the background
// goes on the doll's scene, the decorations worn that do not belong with it come off, so the
// bedroom's rug does not follow the doll to the beach. A decoration put on afterwards stays:
// the player chose it there.

#include <vector>

#include "dressup/EquippableItem.h"

namespace Tovi::SlotDecorator {

class BackgroundProps : public CheckedScriptlet {
    PLATFORM_COMPONENT(BackgroundProps)
public:
    std::vector<Platform::Ref<EquippableItem>> props;

    // The slots of the decorations around a background.
    static bool IsPropSlot(Slot slot) { return slot >= Slot::BgExtraTopLeft && slot <= Slot::BgExtraBottomRight; }

protected:
    void OnAwake() override;
};

} // namespace Tovi::SlotDecorator
