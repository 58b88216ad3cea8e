/*
 * Answers questions about the catalogue by plain linear search, so nothing needs rebuilding when
 * its lists change.
 */
#include "looks/Catalogue.h"

#include <algorithm>

namespace Tovi::Looks {

int Catalogue::Find(const std::string& id) const
{
    // With duplicate ids the lowest index wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return int(i);
    return -1;
}

bool Catalogue::SlotCantBeEmpty(Slot slot) const
{
    return std::find(slotsThatCantBeEmpty.begin(), slotsThatCantBeEmpty.end(), slot) != slotsThatCantBeEmpty.end();
}

bool Catalogue::Conflict(int a, int b) const
{
    // Both indices must be valid; -1 from Find must not get here.
    for (Slot s : items[size_t(a)].slots)
        if (std::find(items[size_t(b)].slots.begin(), items[size_t(b)].slots.end(), s) != items[size_t(b)].slots.end())
            return true;
    return false;
}

} // namespace Tovi::Looks
