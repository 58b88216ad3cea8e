#pragma once
// Scene helpers: components by base class or by interface, and the bounds of an object with
// everything under it. "Is a T" means the component's class is T, derives from T or implements
// T, where T may be a component class or an abstract interface class of our own.

#include <vector>

#include "platform/runtime/Math.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/World.h"

namespace Tovi {

class Ostra3dUtils {
public:
    Ostra3dUtils() = delete;

    // The object's own components only, in component order; children are not looked at.
    template <class T>
    static T* FindFirstComponentOfBaseTypeInObject(const Platform::SceneObject& gameObject)
    {
        for (const auto& c : gameObject.Components())
            if (T* found = dynamic_cast<T*>(c.get())) return found;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindComponentsOfBaseTypeInObject(const Platform::SceneObject& gameObject)
    {
        std::vector<T*> found;
        for (const auto& c : gameObject.Components())
            if (T* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }

    // The first component of the object that is a T, or none.
    template <class T>
    static T* GetInterfaceComponent(const Platform::SceneObject& gameObject)
    {
        return FindFirstComponentOfBaseTypeInObject<T>(gameObject);
    }
    template <class T>
    static T* GetInterfaceComponent(const Platform::Behaviour& behaviour)
    {
        return GetInterfaceComponent<T>(behaviour.GetSceneObject());
    }

    // For every behaviour on an active object of the loaded scenes, in the platform's order, the
    // first T on that behaviour's object: an object with several behaviours gives its T as
    // many times.
    template <class T>
    static std::vector<T*> FindObjectsOfInterface(const Platform::World& world)
    {
        std::vector<T*> found;
        for (Platform::Component* behaviour : world.FindObjectsOfType(Platform::Behaviour::Description()))
            if (T* t = GetInterfaceComponent<T>(behaviour->GetSceneObject())) found.push_back(t);
        return found;
    }

    // World bounds of the object's renderer and every renderer below it, active or not. Starts
    // from the object's own renderer, or from a box of size zero at its position, which is kept.
    static Platform::Bounds GetBoundsOfObjectWithItsChildren(const Platform::SceneObject& obj);

private:
    static void AddChildrenToBounds(Platform::Bounds& bounds, const Platform::SceneObject& obj);
};

} // namespace Tovi
