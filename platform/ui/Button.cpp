/*
 * Runs a button's calls when it is pressed, and reads, writes and copies those calls for the
 * scene. A call holds a component, an operation name and one argument; loading resolves ids to
 * references and checks the name and the argument's type, so that a bad scene gives a message
 * instead of a dead button. Invoke looks the operation up again by name at press time, since the
 * target may have gone by then. The loaders report failure through the returned text, where an
 * empty string means success.
 */
#include "platform/ui/Button.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

const ClassDescription& Button::Description()
{
    // Built once, on the first call. Press is registered as an operation, so the onClick of one
    // button can name another button's Press.
    static const ClassDescription d{ClassBuilder<Button, Component>("Button")
                                        .Requires({&RectTransform::Description()})
                                        .Field("interactable", &Button::interactable)
                                        .Field("onClick", &Button::onClick, CanBeEmpty)
                                        .Operation("Press", &Button::Press)};
    return d;
}

bool PersistentCall::Invoke() const
{
    Component* c = target.Get();
    if (!c) {
        Log::Error("A button's call to \"" + method + "\" has lost its target");
        return false;
    }
    // The name is looked up on the target's actual class each time, because a call filled in by
    // code has not passed the checks in Load.
    const OperationDescription* op = c->Class().FindOperation(method);
    if (!op) {
        Log::Error("A button's call names \"" + method + "\", which " + c->Class().shortName + " does not have");
        return false;
    }
    op->invoke(*c, argument);
    return true;
}

void Button::AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }

void Button::RemoveAllListeners() { listeners.clear(); }

void Button::Press()
{
    // Tested once per press: a call that clears interactable or disables the button does not stop
    // the calls after it.
    if (!interactable || !IsActiveAndEnabled()) return;
    // Copies: a call may change the lists being run, or the button itself.
    const std::vector<PersistentCall> calls = onClick;
    const std::vector<std::function<void()>> run = listeners;
    // The result is ignored, so a call that lost its target is logged and the next ones still run.
    for (const PersistentCall& call : calls) call.Invoke();
    // Calling an empty std::function throws, hence the test in the loop.
    for (const auto& listener : run)
        if (listener) listener();
}

// ---- scene form ----------------------------------------------------------------------------

namespace {

// Walks up the base classes, so a scene may name a base class and still match a component derived
// from it.
bool IsNamed(const ClassDescription& type, const std::string& name)
{
    for (const ClassDescription* c = &type; c; c = c->base)
        if (c->shortName == name) return true;
    return false;
}

// Lists the class's own operations before inherited ones, for error messages: A in the class and B
// in its base give "A, B".
std::string OperationNames(const ClassDescription& type)
{
    std::string names;
    for (const ClassDescription* c = &type; c; c = c->base)
        for (const OperationDescription& op : c->operations) names += (names.empty() ? "" : ", ") + op.name;
    return names.empty() ? "none" : names;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// `j` is null when the call has no "argument".
std::string LoadArgument(Argument& a, ArgKind kind, const Json* j, LoadContext& context, const std::string& operation)
{
    // Clears values left from an earlier kind. On an error the argument may stay half filled, so
    // the caller must drop it, as Load does.
    a = {};
    a.kind = kind;
    if (kind == ArgKind::None) {
        if (j && !j->is_null())
            return "\"argument\": expected nothing, as " + operation + " takes no argument, got " + DescribeJson(*j);
        return "";
    }
    if (!j) return "expected an \"argument\": " + operation + " takes " + ArgKindName(kind);
    const std::string expected = "\"argument\": expected " + std::string(ArgKindName(kind)) + " for " + operation + ", got " + DescribeJson(*j);
    switch (kind) {
    case ArgKind::None: break;
    case ArgKind::Bool:
        if (!j->is_boolean()) return expected;
        a.boolValue = j->get<bool>();
        break;
    case ArgKind::Int: {
        if (!j->is_number_integer()) return expected;
        // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass
        // the range test. 3000000000 is refused here too.
        if (j->is_number_unsigned() && j->get<uint64_t>() > uint64_t(std::numeric_limits<int>::max())) return expected;
        int64_t x = j->get<int64_t>();
        if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return expected;
        a.intValue = int(x);
        break;
    }
    case ArgKind::Float:
        if (std::optional<float> x = JsonFloat(*j)) a.floatValue = *x;
        else return expected;
        break;
    case ArgKind::Text:
        if (!j->is_string()) return expected;
        a.text = j->get<std::string>();
        break;
    case ArgKind::Object: {
        if (j->is_null()) break; // calls the operation with no object
        if (!j->is_string()) return expected;
        const std::string id = j->get<std::string>();
        a.object = context.FindObject(id);
        if (!a.object) return "\"argument\": expected an object id for " + operation + ", but no object has id " + Quote(id);
        break;
    }
    }
    return "";
}

} // namespace

// Checks in steps and returns the first problem found. v is assigned only at the very end, so a
// failed load leaves it as it was.
std::string FieldTraits<PersistentCall>::Load(PersistentCall& v, const Json& j, LoadContext& context)
{
    if (!j.is_object()) return Detail::Expected("a call: {\"target\": id, \"method\": name, \"argument\": value}", j);
    // A misspelt key such as "arguments" is reported here instead of being silently ignored.
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "method" && key != "argument")
            return "unknown key " + Quote(key) + " (expected target, component, method, argument)";
    // contains comes first because reading a missing key of a const JSON object with [] is
    // undefined.
    if (!j.contains("target") || !j["target"].is_string())
        return "\"target\": expected the id of an object or a component, got " + (j.contains("target") ? DescribeJson(j["target"]) : "none");
    if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
        return "\"method\": expected the name of an operation, got " + (j.contains("method") ? DescribeJson(j["method"]) : "none");
    std::string componentName;
    if (j.contains("component")) {
        if (!j["component"].is_string() || j["component"].get<std::string>().empty())
            return "\"component\": expected the name of a component class, got " + DescribeJson(j["component"]);
        componentName = j["component"].get<std::string>();
    }
    const std::string id = j["target"].get<std::string>();
    const std::string method = j["method"].get<std::string>();

    // Objects and components share one set of ids, so the id alone says which it is.
    Component* target = nullptr;
    if (SceneObject* object = context.FindObject(id)) {
        for (const auto& c : object->Components()) {
            // Without a component name the first component having the operation wins. With one,
            // the first component of that class wins even if it lacks the operation; the check
            // further down then reports it.
            bool fits = componentName.empty() ? c->Class().FindOperation(method) != nullptr : IsNamed(c->Class(), componentName);
            if (fits) {
                target = c.get();
                break;
            }
        }
        if (!target && !componentName.empty())
            return "\"component\": expected a component of object " + Quote(id) + ", but it has no " + componentName;
        if (!target)
            return "\"method\": expected an operation of a component of object " + Quote(id) + ", but none has " + Quote(method);
    } else {
        target = context.FindComponent(id, Component::Description());
        if (!target) return "\"target\": expected the id of an object or a component, but nothing has id " + Quote(id);
        if (!componentName.empty() && !IsNamed(target->Class(), componentName))
            return "\"component\": expected " + target->Class().shortName + ", the class of component " + Quote(id) + ", got " +
                   Quote(componentName);
    }
    const ClassDescription& type = target->Class();
    const OperationDescription* op = type.FindOperation(method);
    if (!op)
        return "\"method\": expected an operation of " + type.shortName + " (it has " + OperationNames(type) + "), got " + Quote(method);

    PersistentCall loaded;
    loaded.target = target;
    loaded.method = method;
    const Json* argument = j.contains("argument") ? &j["argument"] : nullptr;
    // The operation decides which argument is accepted, so it has to be found first.
    if (std::string error = LoadArgument(loaded.argument, op->arg, argument, context, type.shortName + "." + method); !error.empty())
        return error;
    v = std::move(loaded);
    return "";
}

Json FieldTraits<PersistentCall>::Dump(const PersistentCall& v, const DumpContext& context)
{
    Json out = {{"target", v.target ? Json(context.Describe(v.target.Get())) : Json(nullptr)}, {"method", v.method}};
    const Argument& a = v.argument;
    switch (a.kind) {
    case ArgKind::None: break;
    case ArgKind::Bool: out["argument"] = a.boolValue; break;
    case ArgKind::Int: out["argument"] = a.intValue; break;
    case ArgKind::Float: out["argument"] = a.floatValue; break;
    case ArgKind::Text: out["argument"] = a.text; break;
    case ArgKind::Object: out["argument"] = a.object ? Json(context.Describe(a.object.Get())) : Json(nullptr); break;
    }
    return out;
}

void FieldTraits<PersistentCall>::Copy(const PersistentCall& from, PersistentCall& to, const Remap& remap)
{
    to.target = static_cast<Component*>(remap.Map(from.target.Get()));
    to.method = from.method;
    // The whole argument is copied first and its object replaced afterwards; the other way round
    // the copy would put the original's object back.
    to.argument = from.argument;
    // A button that passes its own object passes the copy's.
    to.argument.object = static_cast<SceneObject*>(remap.Map(from.argument.object.Get()));
}

} // namespace Platform
