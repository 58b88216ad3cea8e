#pragma once
// A tappable UI element. Its onClick calls are authored in the scene, checked when it loads
// and carried over when the button is duplicated; listeners added in code are the game's
// run-time wiring and stay with the original.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/ValueTraits.h"

namespace Platform {

// An operation of a component, named in the scene, with its argument.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    Argument argument;

    // Runs the operation; false (and a logged error) when the target or its operation is gone.
    bool Invoke() const;
};

class Button : public Component {
    PLATFORM_COMPONENT(Button)
public:
    bool interactable = true;
    std::vector<PersistentCall> onClick;

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    // The persistent calls in order, then the listeners; nothing unless interactable, active
    // and enabled.
    void Press();

private:
    std::vector<std::function<void()>> listeners;
};

// Scene form:
//   {"target": "<object id or component id>", "component": "GameDressUp", "method": "OnItemBtnPressed",
//    "argument": <value>}
// "component" picks the component on a target object by class; without it the first component
// that has the operation is meant. The argument is what the operation takes: true / false, a
// whole number, a number, a text or an object id; none when it takes nothing.
template <>
struct FieldTraits<PersistentCall> : ValueTraitsBase<PersistentCall> {
    static constexpr FieldKind kind = FieldKind::Other;
    static std::string TypeName() { return "PersistentCall"; }
    static bool IsSet(const PersistentCall& v) { return bool(v.target); }
    static void ForEachComponent(const PersistentCall& v, const std::function<void(Component&)>& visit)
    {
        if (Component* c = v.target.Get()) visit(*c);
    }
    static std::string Load(PersistentCall& v, const nlohmann::json& j, LoadContext& context);
    static nlohmann::json Dump(const PersistentCall& v, const DumpContext& context);
    static void Copy(const PersistentCall& from, PersistentCall& to, const Remap& remap);
};

} // namespace Platform
