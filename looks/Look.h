#pragma once
// A look: the items of an outfit by their stable catalogue ids, each with its colour.
// Kept in canonical order (by id) so that two looks compare equal whatever order they
// were gathered in.

#include <string>
#include <vector>

namespace Tovi::Looks {

struct LookItem {
    std::string id;
    int colour = 0; // 0: the art's own colours; n: swatch n of the item's colour variants
    friend bool operator==(const LookItem&, const LookItem&) = default;
};

struct Look {
    std::vector<LookItem> items;

    void Add(LookItem item);
    bool Contains(const std::string& id) const;
    int ColourOf(const std::string& id) const; // -1 when not in the look
    bool Empty() const { return items.empty(); }
    friend bool operator==(const Look&, const Look&) = default;
};

} // namespace Tovi::Looks
