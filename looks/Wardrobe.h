#pragma once
// The bridge between looks and the live outfit: reads the catalogue off the dress-up
// controller, says what is worn as a look, and puts a look on. Every change goes through
// EquipItemPrefab and UnequipItemPrefab, so slot conflicts keep their meaning.

#include <string>
#include <vector>

#include "dressup/GameDressUp.h"
#include "looks/Catalogue.h"
#include "looks/Look.h"

namespace Platform {
class SettingsStore;
}

namespace Tovi::Looks {

struct ApplyReport {
    std::vector<std::string> unknown; // ids the catalogue does not have
    std::vector<std::string> locked;  // items the player has not unlocked, left out
};

class Wardrobe {
public:
    // `sceneGroups` dress the scene, not the doll: the dice leaves them alone. `outfitNeeds`:
    // what the dice always dresses (Catalogue::outfitNeeds).
    void Bind(SlotDecorator::GameDressUp* dressUp, const std::vector<const SlotDecorator::EquippableItemGroup*>& sceneGroups,
              const std::vector<std::vector<Slot>>& outfitNeeds = {});

    // The catalogue with each item's lock state read from `settings` now.
    const Catalogue& Read(const Platform::SettingsStore* settings);
    const Catalogue& Current() const { return catalogue_; }

    Look Worn() const;
    ApplyReport Apply(const Look& look);
    // The displayed item's colour, or 0 when it has no colour variants.
    int ColourOf(const SlotDecorator::EquippableItem* prefab) const;
    void SetColour(SlotDecorator::EquippableItem* prefab, int colour);
    SlotDecorator::EquippableItem* Template(const std::string& id) const;
    bool InSceneGroup(const std::string& id) const;

    // The key under which the unlock of an item at this place is stored.
    static std::string UnlockKey(int itemIndex, int groupPosition, int dollNumber);

private:
    struct Place {
        int item, groupPosition, itemIndex;
    };
    SlotDecorator::GameDressUp* dressUp_ = nullptr;
    Catalogue catalogue_;
    std::vector<SlotDecorator::EquippableItem*> templates_; // parallel to catalogue_.items
    std::vector<Place> places_;                             // every place an item is listed at
};

} // namespace Tovi::Looks
