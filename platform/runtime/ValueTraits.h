#pragma once
// The defaults of a field type's traits, without the JSON library: headers that describe a
// value type of their own specialise FieldTraits on top of these.

#include <functional>
#include <span>

#include "platform/runtime/ClassDescription.h"

namespace Platform {

template <class T>
struct FieldTraits;

// Defaults for value types that need nothing special.
template <class T>
struct ValueTraitsBase {
    static const ClassDescription* ReferencedClass() { return nullptr; }
    static double Number(const T&) { return 0; }
    static bool IsSet(const T&) { return true; }
    static size_t Count(const T&) { return 0; }
    static size_t UnsetElements(const T&) { return 0; }
    static void Link(T&, std::span<Component* const>) {}
    static void ForEachComponent(const T&, const std::function<void(Component&)>&) {}
    static void Copy(const T& from, T& to, const Remap&) { to = from; }
};

template <class T>
struct FieldTraits;

} // namespace Platform
