#pragma once
// Every scene object and component is an Object with a generational handle, so that a
// reference to a destroyed object reads as none instead of dangling.

#include <cstdint>
#include <functional>

namespace Platform {

struct ObjectId {
    uint32_t index = 0; // 0 is "none"
    uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }

    // Frame thread only: the handle table is not locked.
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

private:
    ObjectId id_;
};

// A weak, typed reference. Reads as none once the object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : id_(other.Id())
    {
    }

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    // True when never set; a destroyed target is set but not live.
    bool IsUnset() const { return id_.index == 0; }
    ObjectId Id() const { return id_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

private:
    ObjectId id_;
};

} // namespace Platform

template <class T>
struct std::hash<Platform::Ref<T>> {
    size_t operator()(const Platform::Ref<T>& r) const noexcept
    {
        // Both halves count where size_t is 32 bits (WebAssembly, older phones).
        const uint64_t key = (uint64_t(r.Id().index) << 32) | r.Id().generation;
        if constexpr (sizeof(size_t) >= sizeof(uint64_t))
            return size_t(key);
        else
            return size_t(key ^ (key >> 32));
    }
};
