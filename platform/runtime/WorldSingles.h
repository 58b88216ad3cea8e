#pragma once
// The single instances a World's game needs (a controller that must be alone, an event of a
// class, what a class remembers between its objects): one of each type per World, made on
// first use and gone with the World, so that two Worlds in one process never see each other's.

#include <memory>
#include <utility>
#include <vector>

namespace Platform {

class WorldSingles {
public:
    WorldSingles() = default;
    WorldSingles(const WorldSingles&) = delete;
    WorldSingles& operator=(const WorldSingles&) = delete;
    ~WorldSingles() { Clear(); }

    template <class T>
    T& Get()
    {
        for (const Slot& slot : slots_)
            if (slot.key == &keyOf<T>) return *static_cast<T*>(slot.value.get());
        auto value = std::make_shared<T>();
        T& made = *value;
        slots_.push_back({&keyOf<T>, std::move(value)});
        return made;
    }
    template <class T>
    const T* Find() const
    {
        for (const Slot& slot : slots_)
            if (slot.key == &keyOf<T>) return static_cast<const T*>(slot.value.get());
        return nullptr;
    }
    // The latest made goes first: a later one may hold on to an earlier one.
    void Clear()
    {
        while (!slots_.empty()) {
            std::shared_ptr<void> last = std::move(slots_.back().value);
            slots_.pop_back();
            last.reset();
        }
    }

private:
    // One address per type; not const, so that no linker folds two of them into one.
    template <class T>
    static inline char keyOf = 0;
    struct Slot {
        const void* key;
        std::shared_ptr<void> value;
    };
    std::vector<Slot> slots_;
};

} // namespace Platform
