#include "looks/RandomOutfit.h"

#include <algorithm>

namespace Tovi::Looks {
namespace {

// Not every optional group is worn: a dice outfit of every group at once looks crowded.
constexpr int kOptionalGroupPercent = 60;

class Picker {
public:
    Picker(const Catalogue& catalogue, Platform::Random& random) : catalogue_(catalogue), random_(random) {}

    bool Fits(int item) const
    {
        if (catalogue_.items[size_t(item)].slots.empty()) return false;
        for (int other : chosen_)
            if (other == item || catalogue_.Conflict(item, other)) return false;
        return true;
    }
    bool Covered(Slot slot) const
    {
        for (int item : chosen_)
            for (Slot s : catalogue_.items[size_t(item)].slots)
                if (s == slot) return true;
        return false;
    }
    // Slots that can't be empty and are still empty, among the item's.
    bool FillsMissing(int item) const
    {
        for (Slot s : catalogue_.items[size_t(item)].slots)
            if (catalogue_.SlotCantBeEmpty(s) && !Covered(s)) return true;
        return false;
    }
    void Choose(int item, int colour) { chosen_.push_back(item), colours_.push_back(colour); }
    // A new item, not one kept from the current look: one per group.
    void Pick(int item, int colour)
    {
        Choose(item, colour);
        int group = catalogue_.items[size_t(item)].group;
        if (group >= 0) picked_.push_back(group);
    }
    bool Picked(int group) const { return std::find(picked_.begin(), picked_.end(), group) != picked_.end(); }
    int RandomColour(int item) { return random_.Range(0, catalogue_.items[size_t(item)].swatches + 1); }
    int Any(const std::vector<int>& candidates) { return candidates[size_t(random_.Range(0, int(candidates.size())))]; }

    Look Result() const
    {
        Look look;
        for (size_t i = 0; i < chosen_.size(); ++i) look.Add({catalogue_.items[size_t(chosen_[i])].id, colours_[i]});
        return look;
    }

private:
    const Catalogue& catalogue_;
    Platform::Random& random_;
    std::vector<int> chosen_;
    std::vector<int> colours_;
    std::vector<int> picked_; // groups that gave a new item
};

} // namespace

Look RandomOutfit(const Catalogue& catalogue, const Look& current, Platform::Random& random)
{
    Picker picker(catalogue, random);
    auto usable = [&](int item) { return !catalogue.items[size_t(item)].locked; };

    // What the groups left alone have on stays on, colour and all.
    std::vector<int> worn;
    for (const LookItem& item : current.items)
        if (int index = catalogue.Find(item.id); index >= 0) {
            worn.push_back(index);
            int group = catalogue.items[size_t(index)].group;
            if (group >= 0 && catalogue.groups[size_t(group)].leftAloneByRandom && usable(index) && picker.Fits(index))
                picker.Choose(index, item.colour);
        }

    auto coversAny = [&](int item, const std::vector<Slot>& slots) {
        for (Slot s : catalogue.items[size_t(item)].slots)
            if (std::find(slots.begin(), slots.end(), s) != slots.end()) return true;
        return false;
    };
    auto met = [&](const std::vector<Slot>& need) {
        return std::any_of(need.begin(), need.end(), [&](Slot s) { return picker.Covered(s); });
    };
    auto takesCantBeEmpty = [&](int item) {
        const auto& slots = catalogue.items[size_t(item)].slots;
        return std::any_of(slots.begin(), slots.end(), [&](Slot s) { return catalogue.SlotCantBeEmpty(s); });
    };
    // One top and one bottom: a dress goes over no top already chosen, a tee under no dress.
    auto coversMetNeed = [&](int item) {
        return std::any_of(catalogue.outfitNeeds.begin(), catalogue.outfitNeeds.end(),
                           [&](const std::vector<Slot>& need) { return met(need) && coversAny(item, need); });
    };
    for (const std::vector<Slot>& need : catalogue.outfitNeeds) {
        if (met(need)) continue;
        std::vector<int> candidates;
        for (size_t g = 0; g < catalogue.groups.size(); ++g) {
            if (catalogue.groups[g].leftAloneByRandom || picker.Picked(int(g))) continue;
            for (int item : catalogue.groups[g].items) {
                if (!usable(item) || !picker.Fits(item) || !coversAny(item, need) || takesCantBeEmpty(item)) continue;
                if (!coversMetNeed(item)) candidates.push_back(item);
            }
        }
        if (candidates.empty()) continue;
        int item = picker.Any(candidates);
        picker.Pick(item, picker.RandomColour(item));
    }

    std::vector<int> order;
    for (size_t g = 0; g < catalogue.groups.size(); ++g)
        if (!catalogue.groups[g].leftAloneByRandom) order.push_back(int(g));
    // Fisher-Yates with the game's seeded random, so a seed repeats its outfit.
    for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[size_t(random.Range(0, int(i)))]);

    for (int g : order) {
        if (picker.Picked(g)) continue;
        std::vector<int> fitting, needed;
        std::vector<Slot> missing; // slots that can't be empty that this group's items would fill
        for (int item : catalogue.groups[size_t(g)].items)
            if (usable(item) && picker.Fits(item) && !coversMetNeed(item)) {
                fitting.push_back(item);
                if (!picker.FillsMissing(item)) continue;
                needed.push_back(item);
                for (Slot s : catalogue.items[size_t(item)].slots)
                    if (catalogue.SlotCantBeEmpty(s) && !picker.Covered(s) && std::find(missing.begin(), missing.end(), s) == missing.end())
                        missing.push_back(s);
            }
        if (needed.empty() && (fitting.empty() || random.Range(0, 100) >= kOptionalGroupPercent)) continue;
        // A group that alone fills several slots that can't be empty (the eyes, irises and brows)
        // cannot fill them all with its one new item: what the doll wears there stays (below),
        // and the new item may be any of the group's, the lashes too, when the worn ones can stay.
        auto kept = [&](Slot slot) {
            return std::any_of(worn.begin(), worn.end(), [&](int w) {
                const auto& slots = catalogue.items[size_t(w)].slots;
                return usable(w) && picker.Fits(w) && std::find(slots.begin(), slots.end(), slot) != slots.end();
            });
        };
        bool restStays = missing.size() > 1 && std::all_of(missing.begin(), missing.end(), kept);
        int item = picker.Any(needed.empty() || restStays ? fitting : needed);
        picker.Pick(item, picker.RandomColour(item));
    }

    // The slots still empty keep the current item; only where that cannot be, a random one,
    // from a group that gave no new item yet where one fits.
    for (Slot slot : catalogue.slotsThatCantBeEmpty) {
        if (picker.Covered(slot)) continue;
        auto covers = [&](int item) {
            const auto& slots = catalogue.items[size_t(item)].slots;
            return std::find(slots.begin(), slots.end(), slot) != slots.end();
        };
        int kept = -1;
        for (int item : worn)
            if (covers(item) && usable(item) && picker.Fits(item)) kept = item;
        if (kept >= 0) {
            picker.Choose(kept, std::max(0, current.ColourOf(catalogue.items[size_t(kept)].id)));
            continue;
        }
        std::vector<int> candidates, fresh;
        for (size_t i = 0; i < catalogue.items.size(); ++i)
            if (covers(int(i)) && usable(int(i)) && picker.Fits(int(i))) {
                candidates.push_back(int(i));
                if (!picker.Picked(catalogue.items[i].group)) fresh.push_back(int(i));
            }
        if (!candidates.empty()) {
            int item = picker.Any(fresh.empty() ? candidates : fresh);
            picker.Pick(item, picker.RandomColour(item));
        }
    }
    return picker.Result();
}

} // namespace Tovi::Looks
