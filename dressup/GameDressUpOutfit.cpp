// The outfit rules: which template is worn in which slot, and its displayed copy.
#include <algorithm>

#include "dressup/GameDressUp.h"
#include "platform/runtime/World.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

namespace {
// A slot that a damaged scene put outside the table is ignored rather than trusted.
bool InTable(Slot s) { return size_t(s) < SlotCount; }
} // namespace

// Answers from wornPrefabs, which NoteWornChange keeps in step with the slot table. A null prefab
// is never worn.
bool GameDressUp::HasItemPrefabEquipped(const EquippableItem* prefab) const
{
    // Asked for every button of a group: one look-up, not a walk over the slots.
    return prefab && wornPrefabs.count(ItemRef(const_cast<EquippableItem*>(prefab))) > 0;
}

// Call this after the slots are written: whether the prefab counts as worn is read back from the
// table, so an earlier call would record the old state.
void GameDressUp::NoteWornChange(EquippableItem* prefab)
{
    ItemRef ref(prefab);
    ++outfitVersion;
    if (std::any_of(itemPrefabsForSlots.begin(), itemPrefabsForSlots.end(), [&](const ItemRef& worn) { return worn == ref; }))
        wornPrefabs.insert(ref);
    else
        wornPrefabs.erase(ref);
    // Many changes with no panel refresh between them (a reset): the next refresh does them all.
    if (wornChanges.size() < MaxWornChanges) wornChanges.push_back(ref);
    else wornChangesOverflowed = true;
}

void GameDressUp::EquipItemPrefab(EquippableItem* prefab)
{
    if (!prefab) return;
    // Whatever holds a needed slot comes off whole. If a dress fills slots 0 and 1 and a top needs
    // only slot 0, the dress leaves both. A prefab that is already worn is taken off too, and gets
    // a new copy below.
    UnequipAllItemsSharingSlotWithItemPrefab(prefab);
    for (Slot s : prefab->neededSlots)
        if (InTable(s)) itemPrefabsForSlots[size_t(s)] = prefab;
    NoteWornChange(prefab);
    const SceneObject& original = prefab->GetSceneObject();
    // The doll wears a copy, so the prefab itself stays a template and serves as the key for
    // finding that copy.
    SceneObject& copy = GetWorld().Instantiate(original, original.GetPosition(), 0, doll.Get());
    displayedItemsForPrefabs[prefab] = copy.GetComponent<EquippableItem>();
}

void GameDressUp::UnequipAllItemsSharingSlotWithItemPrefab(EquippableItem* prefab)
{
    // Taking an item off clears all its slots, so one that holds several of these is met only
    // once.
    for (Slot s : prefab->neededSlots)
        if (InTable(s))
            if (EquippableItem* worn = itemPrefabsForSlots[size_t(s)].Get()) UnequipItemPrefab(worn);
}

// Expects a prefab that is worn, because its needed slots are emptied without checking who holds
// them.
void GameDressUp::UnequipItemPrefab(EquippableItem* prefab)
{
    if (!prefab) return;
    for (Slot s : prefab->neededSlots)
        if (InTable(s)) itemPrefabsForSlots[size_t(s)] = nullptr;
    NoteWornChange(prefab);
    auto it = displayedItemsForPrefabs.find(prefab);
    if (it != displayedItemsForPrefabs.end() && it->second) {
        GetWorld().Destroy(it->second->GetSceneObject());
        // The map entry stays with an empty value, so DisplayedItemOf gives null and a second call
        // destroys nothing.
        it->second = nullptr;
    }
}

void GameDressUp::UnequipDisplayedItem(EquippableItem* displayed)
{
    if (!displayed) return;
    for (auto& [prefab, shown] : displayedItemsForPrefabs)
        if (shown.Get() == displayed) {
            // The map is keyed by prefab, so a displayed copy is traced back by searching the
            // values.
            if (EquippableItem* worn = prefab.Get()) UnequipItemPrefab(worn);
            return;
        }
}

bool GameDressUp::HasDisplayedItemEquipped(const EquippableItem* displayed) const
{
    if (!displayed) return false;
    for (const auto& [prefab, shown] : displayedItemsForPrefabs)
        if (shown.Get() == displayed) return true;
    return false;
}

EquippableItem* GameDressUp::DisplayedItemOf(const EquippableItem* prefab) const
{
    auto it = displayedItemsForPrefabs.find(const_cast<EquippableItem*>(prefab));
    return it == displayedItemsForPrefabs.end() ? nullptr : it->second.Get();
}

// One needed slot on the list is enough to refuse. The item must not be null.
bool GameDressUp::CanUnequipItemWithoutReplacement(const EquippableItem* item) const
{
    for (Slot s : item->neededSlots)
        if (std::find(slotsThatCantBeEmpty.begin(), slotsThatCantBeEmpty.end(), s) != slotsThatCantBeEmpty.end())
            return false;
    return true;
}

void GameDressUp::ToggleItemEquippedState(EquippableItem* item)
{
    if (item) {
        if (!HasItemPrefabEquipped(item)) {
            EquipItemPrefab(item);
            PlaySfx(sfxItemOn);
        } else if (CanUnequipItemWithoutReplacement(item)) {
            UnequipItemPrefab(item);
            PlaySfx(sfxItemOff);
        }
        // Otherwise it stays on: only another item for the same slot replaces it.
    }
    // The panel is brought up to date before the event, so listeners find the buttons already
    // matching the outfit.
    RefreshChangedEquipState();
    if (item) onOutfitChangedByPlayer.Raise();
}

// Takes off items in slots that can't be empty as well, and leaves refreshing the panel to the
// caller.
void GameDressUp::UnequipAllItems()
{
    for (size_t s = 0; s < SlotCount; ++s)
        if (EquippableItem* worn = itemPrefabsForSlots[s].Get()) UnequipItemPrefab(worn);
}

void GameDressUp::EquipDefaultItems()
{
    // If two defaults share a slot, the later one replaces the earlier. Items already worn in
    // other slots stay on.
    for (const ItemRef& item : itemsEquippedByDefault) EquipItemPrefab(item.Get());
    RefreshEquipStateOfItemsPanel();
}

} // namespace Tovi::SlotDecorator
