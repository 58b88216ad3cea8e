#pragma once
// What the look features need to know of the item catalogue, as plain data: the items in
// catalogue order (lists, then groups, then items; an item listed twice counts once), their
// slots, colour swatches and whether the player may wear them, and the groups.
// Share codes number items by this order, so it must follow the scene, never a hash map.

#include <string>
#include <vector>

#include "dressup/Slot.h"

namespace Tovi::Looks {

using SlotDecorator::Slot;

struct CatalogueItem {
    std::string id;
    std::vector<Slot> slots;
    int swatches = 0;     // colour variants beyond the art's own colours
    bool locked = false;  // offered locked and not unlocked by this player
    int group = -1;       // first group that lists it
};

struct CatalogueGroup {
    std::string id;
    std::vector<int> items;       // indices into Catalogue::items
    bool leftAloneByRandom = false; // backgrounds, decorations: the dice keeps what is worn
};

struct Catalogue {
    std::vector<CatalogueItem> items;
    std::vector<CatalogueGroup> groups;
    std::vector<Slot> slotsThatCantBeEmpty;
    // What the dice always dresses: one slot or more of each row (a top and a bottom, or a
    // dress for both; shoes).
    std::vector<std::vector<Slot>> outfitNeeds;

    int Find(const std::string& id) const; // -1 when not there
    bool SlotCantBeEmpty(Slot slot) const;
    // True when the two items need a slot in common.
    bool Conflict(int a, int b) const;
};

} // namespace Tovi::Looks
