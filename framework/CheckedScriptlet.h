#pragma once
// Base of the game's scene components. At creation it links the fields marked AutoLink to
// the required companion components, logs one error per wrongly configured public field,
// initialises the other checked components on its object, its descendants and the objects
// its fields refer to, and then calls OnAwake. A wrong setup is reported, never fatal.

#include <string>
#include <vector>

#include "framework/Markers.h"
#include "platform/runtime/Component.h"

namespace Tovi {

class CheckedScriptlet : public Platform::Behaviour {
    PLATFORM_COMPONENT(CheckedScriptlet)
public:
    // Also the message broadcast to an object's components and descendants.
    void InitCheckedScriptlet();

    Platform::Component* GetRequiredComponent(const Platform::ClassDescription& type);
    std::vector<Platform::Component*> GetRequiredComponents(const Platform::ClassDescription& type);
    template <class T>
    T* GetRequiredComponent() { return static_cast<T*>(GetRequiredComponent(T::Description())); }

    bool IsInitialized() const { return isInitialized; }

protected:
    CheckedScriptlet() = default;
    // The creation step. A class may replace it; it is then initialised only when another
    // checked component reaches it.
    void Awake() override;
    virtual void OnAwake() {}

private:
    using Requirements = std::vector<std::vector<const Platform::ClassDescription*>>;

    void LinkRequiredComponents();
    void LinkRequiredComponentsOnHierarchyLevel(const Platform::ClassDescription& level);
    void LinkComponentsInBaseClassOf(const Platform::ClassDescription& level);
    static bool IsComponentAmongRequired(const Platform::ClassDescription& type, const Requirements& required);
    void CheckSetup();
    bool ShouldCheckField(const Platform::FieldDescription& field) const;
    void CheckNumericValue(const Platform::FieldDescription& field);
    void CheckString(const Platform::FieldDescription& field);
    void CheckArray(const Platform::FieldDescription& field);
    void CheckReference(const Platform::FieldDescription& field);
    std::string PrintScriptLocation() const;
    void InitializeOtherScriptsOnThisObject();
    void InitializeLinkedObjects();

    bool isInitialized = false;
};

} // namespace Tovi
