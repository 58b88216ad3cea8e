/*
 * Keeps a look's items sorted by id, one entry per id: Add and ColourOf find the place by binary
 * search, which fails if `items` is filled out of order.
 */
#include "looks/Look.h"

#include <algorithm>

namespace Tovi::Looks {

void Look::Add(LookItem item)
{
    auto at = std::lower_bound(items.begin(), items.end(), item.id,
                               [](const LookItem& a, const std::string& id) { return a.id < id; });
    // A repeated id takes over the old entry, so the last colour added wins.
    if (at != items.end() && at->id == item.id)
        *at = std::move(item);
    else
        items.insert(at, std::move(item));
}

bool Look::Contains(const std::string& id) const { return ColourOf(id) >= 0; }

int Look::ColourOf(const std::string& id) const
{
    auto at = std::lower_bound(items.begin(), items.end(), id,
                               [](const LookItem& a, const std::string& key) { return a.id < key; });
    return at != items.end() && at->id == id ? at->colour : -1;
}

} // namespace Tovi::Looks
