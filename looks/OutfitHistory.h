#pragma once
// Undo and redo of outfit changes, as a line of whole looks: undo steps back to the look
// before, redo forward again. A look recorded after an undo drops the steps that redo
// would have replayed. The oldest steps go once more than `capacity` are held.

#include <cstddef>
#include <optional>
#include <vector>

#include "looks/Look.h"

namespace Tovi::Looks {

class OutfitHistory {
public:
    static constexpr size_t DefaultCapacity = 64;
    explicit OutfitHistory(size_t capacity = DefaultCapacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The look that undo will not go behind (the start-up look).
    void Start(Look look);
    // A change: true when `look` differs from the current one and became a new step.
    bool Record(Look look);
    std::optional<Look> Undo();
    std::optional<Look> Redo();
    size_t UndoDepth() const { return looks_.empty() ? 0 : current_; }
    size_t RedoDepth() const { return looks_.empty() ? 0 : looks_.size() - 1 - current_; }
    const Look* Current() const { return looks_.empty() ? nullptr : &looks_[current_]; }

private:
    size_t capacity_;
    std::vector<Look> looks_;
    size_t current_ = 0;
};

} // namespace Tovi::Looks
