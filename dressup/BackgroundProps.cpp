#include "dressup/BackgroundProps.h"

#include <algorithm>

#include "dressup/GameDressUp.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& BackgroundProps::Description()
{
    static const ClassDescription d{
        ClassBuilder<BackgroundProps, CheckedScriptlet>("BackgroundProps").Field("props", &BackgroundProps::props, CanBeEmpty)};
    return d;
}

void BackgroundProps::OnAwake()
{
    // Only the copy on the doll's scene acts; the catalogue's template stays still.
    GameDressUp* dressUp = GetWorld().FindObjectOfType<GameDressUp>();
    if (!dressUp || !dressUp->doll || GetSceneObject().GetParent() != dressUp->doll.Get()) return;
    for (size_t s = 0; s < SlotCount; ++s) {
        if (!IsPropSlot(Slot(s))) continue;
        auto* worn = const_cast<EquippableItem*>(dressUp->WornInSlot(Slot(s)));
        if (!worn || std::any_of(props.begin(), props.end(), [&](const Ref<EquippableItem>& p) { return p.Get() == worn; })) continue;
        // A decoration that also takes a slot of the doll's is not only a decoration.
        if (std::all_of(worn->neededSlots.begin(), worn->neededSlots.end(), IsPropSlot)) dressUp->UnequipItemPrefab(worn);
    }
}

} // namespace Tovi::SlotDecorator
