/*
 * Keeps an indexed copy of what the dress-up controller lists, and uses it to turn looks into
 * changes of outfit and back. Bind builds the copy; Read then refreshes the locks from the
 * settings, and Apply goes by the locks as it finds them, so Read belongs before it. An id is
 * looked up in the catalogue, and the index found there leads to the live item in templates_,
 * which must keep the same order and length. With no controller bound, Worn and Apply return empty
 * results and colours read as 0.
 */
#include "looks/Wardrobe.h"

#include <algorithm>

#include "looks/ColourVariants.h"
#include "platform/runtime/SettingsStore.h"

namespace Tovi::Looks {

using namespace SlotDecorator;

// Item 3 of group 1 for doll 0 gives "LockIcon3Group1number_doll0". Read finds unlocks by this
// exact text, so changing it would hide those already stored.
std::string Wardrobe::UnlockKey(int itemIndex, int groupPosition, int dollNumber)
{
    return "LockIcon" + std::to_string(itemIndex) + "Group" + std::to_string(groupPosition) + "number_doll" +
           std::to_string(dollNumber);
}

void Wardrobe::Bind(GameDressUp* dressUp, const std::vector<const EquippableItemGroup*>& sceneGroups,
                    const std::vector<std::vector<Slot>>& outfitNeeds)
{
    dressUp_ = dressUp;
    // Cleared before the null check, so binding null leaves an empty wardrobe and no pointers to
    // the former controller's items.
    catalogue_ = {};
    templates_.clear();
    places_.clear();
    if (!dressUp) return;
    catalogue_.slotsThatCantBeEmpty = dressUp->slotsThatCantBeEmpty;
    catalogue_.outfitNeeds = outfitNeeds;
    for (const auto& listRef : dressUp->itemGroupsLists) {
        const EquippableItemGroupList* list = listRef.Get();
        if (!list) continue;
        // The position counts null groups too, because unlock keys are made from it; groupIndex
        // below counts only the groups kept, across all lists.
        for (size_t position = 0; position < list->groups.size(); ++position) {
            const EquippableItemGroup* group = list->groups[position].Get();
            if (!group) continue;
            CatalogueGroup entry;
            entry.id = group->GetSceneObject().FileId();
            entry.leftAloneByRandom = std::find(sceneGroups.begin(), sceneGroups.end(), group) != sceneGroups.end();
            int groupIndex = int(catalogue_.groups.size());
            for (size_t i = 0; i < group->items.size(); ++i) {
                EquippableItem* item = group->items[i].Get();
                // Without a file id an item cannot be named in a saved look or a code.
                if (!item || item->GetSceneObject().FileId().empty()) continue;
                auto known = std::find(templates_.begin(), templates_.end(), item);
                // For a new item this is already the index it is about to get: with 5 templates,
                // 5. It is taken now because push_back invalidates the iterator.
                int index = int(known - templates_.begin());
                if (known == templates_.end()) {
                    CatalogueItem c;
                    c.id = item->GetSceneObject().FileId();
                    c.slots = item->neededSlots;
                    if (auto* variants = item->GetComponent<ColourVariants>()) c.swatches = variants->SwatchCount();
                    // An item listed in several groups keeps the group of its first listing, and
                    // InSceneGroup answers from that one.
                    c.group = groupIndex;
                    catalogue_.items.push_back(std::move(c));
                    templates_.push_back(item);
                }
                // A group's second listing of an item still counts for "one per group".
                if (std::find(entry.items.begin(), entry.items.end(), index) == entry.items.end()) entry.items.push_back(index);
                // Recorded for repeated listings too, with the raw index: after a null entry at 0,
                // the next item still has 1 in its key.
                places_.push_back({index, int(position), int(i)});
            }
            catalogue_.groups.push_back(std::move(entry));
        }
    }
}

const Catalogue& Wardrobe::Read(const Platform::SettingsStore* settings)
{
    int doll = settings ? settings->GetInt("number_doll", 0) : 0;
    // Starting again from the template's own lock keeps an unlock of another doll from lingering,
    // since the loop below only ever clears locks.
    for (size_t i = 0; i < templates_.size(); ++i) catalogue_.items[i].locked = templates_[i]->locking;
    // Unlocks are stored by place; an item listed at several places is unlocked by any.
    for (const Place& p : places_)
        if (settings && settings->GetInt(UnlockKey(p.itemIndex, p.groupPosition, doll), 0) != 0)
            catalogue_.items[size_t(p.item)].locked = false;
    return catalogue_;
}

EquippableItem* Wardrobe::Template(const std::string& id) const
{
    int index = catalogue_.Find(id);
    return index < 0 ? nullptr : templates_[size_t(index)];
}

bool Wardrobe::InSceneGroup(const std::string& id) const
{
    int index = catalogue_.Find(id);
    if (index < 0) return false;
    int group = catalogue_.items[size_t(index)].group;
    return group >= 0 && catalogue_.groups[size_t(group)].leftAloneByRandom;
}

int Wardrobe::ColourOf(const EquippableItem* prefab) const
{
    // The colour is read from the displayed copy, not the prefab, so a prefab with nothing
    // displayed gives 0.
    EquippableItem* shown = dressUp_ ? dressUp_->DisplayedItemOf(prefab) : nullptr;
    auto* variants = shown ? shown->GetComponent<ColourVariants>() : nullptr;
    return variants ? variants->Current() : 0;
}

void Wardrobe::SetColour(EquippableItem* prefab, int colour)
{
    EquippableItem* shown = dressUp_ ? dressUp_->DisplayedItemOf(prefab) : nullptr;
    // Does nothing without a displayed copy, which is why Apply equips an item before colouring
    // it.
    if (auto* variants = shown ? shown->GetComponent<ColourVariants>() : nullptr) variants->SetColour(colour);
}

Look Wardrobe::Worn() const
{
    Look look;
    if (!dressUp_) return look;
    for (size_t s = 0; s < SlotCount; ++s) {
        const EquippableItem* worn = dressUp_->WornInSlot(Slot(s));
        if (!worn || worn->GetSceneObject().FileId().empty()) continue;
        look.Add({worn->GetSceneObject().FileId(), ColourOf(worn)});
    }
    return look;
}

// Puts on what the look names, then takes off what it does not. Unknown and locked items are
// reported and skipped while the rest still goes on. A skipped item is not in `wanted`, so if it
// is being worn, the second loop treats it like anything else the look leaves out.
ApplyReport Wardrobe::Apply(const Look& look)
{
    ApplyReport report;
    if (!dressUp_) return report;
    std::vector<EquippableItem*> wanted;
    for (const LookItem& item : look.items) {
        int index = catalogue_.Find(item.id);
        if (index < 0) {
            report.unknown.push_back(item.id);
            continue;
        }
        if (catalogue_.items[size_t(index)].locked) {
            report.locked.push_back(item.id);
            continue;
        }
        EquippableItem* prefab = templates_[size_t(index)];
        wanted.push_back(prefab);
        // Already on: only the colour may differ, and that needs no new copy.
        if (!dressUp_->HasItemPrefabEquipped(prefab)) dressUp_->EquipItemPrefab(prefab);
        SetColour(prefab, item.colour);
    }
    // Each slot is asked afresh after the equipping, so this sees the outfit as the changes so far
    // have left it.
    for (size_t s = 0; s < SlotCount; ++s) {
        EquippableItem* worn = const_cast<EquippableItem*>(dressUp_->WornInSlot(Slot(s)));
        if (!worn || std::find(wanted.begin(), wanted.end(), worn) != wanted.end()) continue;
        // A slot that can't be empty keeps what it has when the look has nothing for it.
        bool needed = std::any_of(worn->neededSlots.begin(), worn->neededSlots.end(),
                                  [&](Slot slot) { return catalogue_.SlotCantBeEmpty(slot); });
        if (!needed) dressUp_->UnequipItemPrefab(worn);
    }
    dressUp_->RefreshEquipStateOfItemsPanel();
    return report;
}

} // namespace Tovi::Looks
