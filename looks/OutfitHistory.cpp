/*
 * Whole looks sit in one vector with an index to the current one; undo and redo just move the
 * index, while recording edits the vector.
 */
#include "looks/OutfitHistory.h"

namespace Tovi::Looks {

void OutfitHistory::Start(Look look)
{
    looks_.assign(1, std::move(look));
    current_ = 0;
}

bool OutfitHistory::Record(Look look)
{
    if (looks_.empty()) {
        Start(std::move(look));
        return false;
    }
    // Returning before the cut below lets an unchanged look keep its redo steps.
    if (looks_[current_] == look) return false;
    looks_.resize(current_ + 1);
    looks_.push_back(std::move(look));
    // capacity steps need capacity + 1 looks: the one before the first step too.
    if (looks_.size() > capacity_ + 1) looks_.erase(looks_.begin());
    // Taken after the erase, which shifts indices down by one.
    current_ = looks_.size() - 1;
    return true;
}

std::optional<Look> OutfitHistory::Undo()
{
    // Depth is also 0 before Start, so the index never wraps.
    if (UndoDepth() == 0) return std::nullopt;
    return looks_[--current_];
}

std::optional<Look> OutfitHistory::Redo()
{
    if (RedoDepth() == 0) return std::nullopt;
    return looks_[++current_];
}

} // namespace Tovi::Looks
