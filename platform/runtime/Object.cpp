/*
 * Keeps the table behind object handles: construction takes a slot, preferring a freed one, and
 * destruction empties it for reuse. A handle resolves while its generation equals that of its
 * slot.
 */
#include "platform/runtime/Object.h"

#include <cassert>
#include <vector>

namespace Platform {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is reserved so that index 0 means none.
std::vector<Slot>& Slots()
{
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<uint32_t>& FreeSlots()
{
    static std::vector<uint32_t> free;
    return free;
}
size_t liveCount = 0;

} // namespace

Object::Object()
{
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.push_back({});
    }
    slots[index].object = this;
    id_ = {index, slots[index].generation};
    ++liveCount;
}

Object::~Object()
{
    auto& slot = Slots()[id_.index];
    assert(slot.object == this);
    slot.object = nullptr;
    // Outdates handles to the object before the slot can be reused: after {5, 1} dies, the next
    // object in slot 5 gets {5, 2}, and Resolve answers null for the old handle.
    ++slot.generation;
    FreeSlots().push_back(id_.index);
    --liveCount;
}

Object* Object::Resolve(ObjectId id)
{
    if (id.index == 0) return nullptr;
    const auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

size_t Object::LiveCount() { return liveCount; }

} // namespace Platform
