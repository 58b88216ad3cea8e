/*
 * Sets up a component from its class description: links its required companions, checks its
 * configured fields, then passes the same step on to related components. Awake, the broadcast and
 * linked components all enter through InitCheckedScriptlet. Linking is repeated on each entry,
 * while `isInitialized` limits the checks and the passing on to the first one. Problems are logged
 * and the setup carries on.
 */
#include "framework/CheckedScriptlet.h"

#include <charconv>
#include <cmath>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace Tovi {

using Platform::ClassDescription;
using Platform::Component;
using Platform::FieldDescription;
using Platform::FieldKind;
using Platform::Log;

namespace {

// Whole numbers without a fraction ("0", "-1"); others in their shortest exact form.
std::string FormatNumber(double v, FieldKind kind)
{
    // The finite test and the bound keep the cast within the range of int64_t.
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15) return std::to_string(int64_t(v));
    char buffer[64];
    // A float is narrowed back first, because 0.1f held as a double would otherwise print as
    // 0.10000000149011612.
    auto result = kind == FieldKind::Float ? std::to_chars(buffer, buffer + sizeof buffer, float(v))
                                           : std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

} // namespace

const ClassDescription& CheckedScriptlet::Description()
{
    // The operation's name is the text InitializeOtherScriptsOnThisObject broadcasts, so the two
    // must stay equal.
    static const ClassDescription d{Platform::ClassBuilder<CheckedScriptlet, Platform::Behaviour>("CheckedScriptlet")
                                        .Field("isInitialized", &CheckedScriptlet::isInitialized, Platform::RunTime)
                                        .Operation("InitCheckedScriptlet", &CheckedScriptlet::InitCheckedScriptlet)};
    return d;
}

void CheckedScriptlet::Awake()
{
    if (Class().CarriesCanBeAddedInRuntime())
        Log::Info("Component " + Class().shortName + " can be added in runtime, Awake skips InitCheckedScriptlet");
    else
        InitCheckedScriptlet();
    // Runs on both paths, so in a class marked as addable in runtime OnAwake cannot rely on linked
    // fields or on the checks having run.
    OnAwake();
}

void CheckedScriptlet::InitCheckedScriptlet()
{
    // Comes before CheckSetup so that auto-linked fields are already filled when they are tested
    // for null.
    LinkRequiredComponents();
    if (isInitialized) return;
    // Set first: the broadcast below reaches this component too and must only re-link it.
    isInitialized = true;
    CheckSetup();
    InitializeOtherScriptsOnThisObject();
    InitializeLinkedObjects();
}

// ---- linking -------------------------------------------------------------------------------

void CheckedScriptlet::LinkRequiredComponents() { LinkRequiredComponentsOnHierarchyLevel(Class()); }

// Links the fields of one class level, then recurses into its base. Each level is matched against
// its own requirements, not those of the class the walk started from.
void CheckedScriptlet::LinkRequiredComponentsOnHierarchyLevel(const ClassDescription& level)
{
    const Requirements required = level.AllRequirements();
    for (const FieldDescription* field : level.VisibleFields()) {
        if (field->isStatic || !field->Has(Platform::AutoLink)) continue;
        const ClassDescription* type = field->referencedClass();
        if (field->IsArray()) {
            // An array is matched by its element class and receives every component found, where a
            // single reference takes just one.
            if (type && field->elementKind == FieldKind::ComponentRef && IsComponentAmongRequired(*type, required)) {
                std::vector<Component*> found = GetRequiredComponents(*type);
                field->access->Link(*this, found);
            }
        } else if (field->kind == FieldKind::ComponentRef && type && IsComponentAmongRequired(*type, required)) {
            Component* found = GetRequiredComponent(*type);
            // A missing component still leads to a Link call, with an empty span.
            field->access->Link(*this, found ? std::span<Component* const>(&found, 1) : std::span<Component* const>());
        }
    }
    LinkComponentsInBaseClassOf(level);
}

void CheckedScriptlet::LinkComponentsInBaseClassOf(const ClassDescription& level)
{
    // The strict test ends the recursion: for A deriving from B deriving from CheckedScriptlet, A
    // and B are linked and CheckedScriptlet is not.
    if (level.base && level.base->DerivesStrictlyFrom(CheckedScriptlet::Description()))
        LinkRequiredComponentsOnHierarchyLevel(*level.base);
}

// Compares descriptions by identity, so a field typed as a base or a subclass of a required class
// does not match and is left unlinked.
bool CheckedScriptlet::IsComponentAmongRequired(const ClassDescription& type, const Requirements& required)
{
    for (const auto& declaration : required)
        for (const ClassDescription* t : declaration)
            if (t == &type) return true;
    return false;
}

// Logs a missing component but still returns null, so callers have to test the result.
Component* CheckedScriptlet::GetRequiredComponent(const ClassDescription& type)
{
    Component* found = GetSceneObject().GetComponent(type);
    if (!found)
        Log::Error("Component " + type.shortName + " is required by " + PrintScriptLocation() + " but the component is missing");
    return found;
}

std::vector<Component*> CheckedScriptlet::GetRequiredComponents(const ClassDescription& type)
{
    std::vector<Component*> found = GetSceneObject().GetComponents(type);
    if (found.empty())
        Log::Error("Component " + type.shortName + " is required by " + PrintScriptLocation() + " but the component is missing");
    return found;
}

// ---- validation ----------------------------------------------------------------------------

void CheckedScriptlet::CheckSetup()
{
    for (const FieldDescription* field : Class().AllFields()) {
        // A static field is checked only in the class that declares it, so subclasses do not
        // report it again.
        if (field->isStatic && field->declaringClass != &Class()) continue;
        if (!ShouldCheckField(*field)) continue;
        switch (field->kind) {
        case FieldKind::Int32:
        case FieldKind::Float:
        case FieldKind::Double:
        case FieldKind::Enum32: CheckNumericValue(*field); break;
        case FieldKind::Text: CheckString(*field); break;
        case FieldKind::Array: CheckArray(*field); break;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::AssetRef:
        case FieldKind::Colour:
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::List:
        case FieldKind::Map:
        // Lists and maps land here too, so they are reported when unset but not when empty.
        case FieldKind::Other: CheckReference(*field); break;
        case FieldKind::Bool:
        case FieldKind::Int8:
        case FieldKind::Int64:
        case FieldKind::UInt32:
        case FieldKind::EnumOther: break;
        }
    }
}

bool CheckedScriptlet::ShouldCheckField(const FieldDescription& field) const
{
    // Strict derivation leaves out fields declared by CheckedScriptlet itself and by the platform
    // classes above it.
    return field.IsPublic() && field.declaringClass->DerivesStrictlyFrom(CheckedScriptlet::Description()) &&
           !field.Has(Platform::HideInEditor) && !field.Has(Platform::NotSerialised);
}

void CheckedScriptlet::CheckNumericValue(const FieldDescription& field)
{
    double v = field.access->Number(*this);
    // Zero and negative values are allowed separately: CanBeZero lets 0 pass but not -1, and
    // CanBeNegative does the reverse.
    if (v == 0) {
        if (!field.Has(Platform::CanBeZero))
            Log::Error(field.name + " is " + FormatNumber(v, field.kind) + " in " + PrintScriptLocation() +
                       ". It can't be 0. You should set it to something != 0 in the Inspector");
    } else if (v < 0) {
        if (!field.Has(Platform::CanBeNegative))
            Log::Error(field.name + " is " + FormatNumber(v, field.kind) + " in " + PrintScriptLocation() +
                       ". It can't be < 0. You should set it to something >= 0 in the Inspector");
    }
}

void CheckedScriptlet::CheckString(const FieldDescription& field)
{
    if (field.access->Count(*this) >= 1) return;
    if (!field.Has(Platform::CanBeEmpty))
        Log::Error(field.name + " is empty in " + PrintScriptLocation() + ". You should set some text for it in the Inspector");
}

void CheckedScriptlet::CheckArray(const FieldDescription& field)
{
    // An unset array ends the check without an error, so the tests below see only arrays that are
    // set.
    if (!field.access->IsSet(*this)) return;
    if (field.access->Count(*this) == 0 && !field.Has(Platform::CanBeEmpty))
        Log::Error(field.name + " array empty in " + PrintScriptLocation() + ". Make sure you have filled the array in Inspector");
    // One error covers the whole array, however many of its elements are unset.
    if (field.access->UnsetElements(*this) > 0 && !field.Has(Platform::CanHaveNullElements))
        Log::Error("A null element found in array " + field.name + " in " + PrintScriptLocation() +
                   ". Make sure you set up the links to all array elemens in Inspector");
}

void CheckedScriptlet::CheckReference(const FieldDescription& field)
{
    if (field.access->IsSet(*this)) return;
    if (!field.Has(Platform::CanBeNull))
        Log::Error(field.name + " is null in " + PrintScriptLocation() + ". You should set it in the Inspector");
}

std::string CheckedScriptlet::PrintScriptLocation() const
{
    return Class().shortName + " on object " + GetSceneObject().GetName();
}

// ---- initialisation of related components --------------------------------------------------

void CheckedScriptlet::InitializeOtherScriptsOnThisObject()
{
    GetWorld().BroadcastMessage(GetSceneObject(), "InitCheckedScriptlet");
}

// Components that refer to each other do not loop. If A and B are linked, A sets its flag and
// initialises B, B calls back into A, and A only re-links and returns.
void CheckedScriptlet::InitializeLinkedObjects()
{
    const ClassDescription& checked = CheckedScriptlet::Description();
    for (const FieldDescription* field : Class().VisibleFields()) {
        const ClassDescription* type = field->referencedClass();
        // Requiring a class derived from CheckedScriptlet is what makes the static_cast below
        // valid. A field typed as plain CheckedScriptlet is passed over.
        if (field->isStatic || !type || !type->DerivesStrictlyFrom(checked)) continue;
        if (field->kind != FieldKind::ComponentRef && !field->IsArray()) continue;
        // Collected first: initialising one may not change this field, but keep the walk plain.
        std::vector<Platform::Ref<CheckedScriptlet>> targets;
        field->access->ForEachComponent(*this, [&](Component& c) { targets.emplace_back(static_cast<CheckedScriptlet*>(&c)); });
        for (auto& target : targets)
            if (CheckedScriptlet* c = target.Get()) c->InitCheckedScriptlet();
    }
}

} // namespace Tovi
