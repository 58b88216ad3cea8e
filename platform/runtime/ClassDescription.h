#pragma once
// One description per component class: its name, base, required companions, fields and the
// operations a scene may bind to UI events. The checked base, the scene loader, duplication
// and the state dump all read this table; nothing else lists a class's fields.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"

namespace Platform {

class Component;
class SceneObject;
class ClassDescription;

// Field flags: the validation markers plus what the platform needs to know about a field.
enum FieldFlag : uint32_t {
    NoFlags = 0,
    AutoLink = 1u << 0,
    CanBeNull = 1u << 1,
    CanBeEmpty = 1u << 2,
    CanBeZero = 1u << 3,
    CanBeNegative = 1u << 4,
    CanHaveNullElements = 1u << 5,
    Private = 1u << 8,       // not public
    HideInEditor = 1u << 9,  // hidden from the scene editor
    NotSerialised = 1u << 10, // not saved with the scene: not loaded, not duplicated
    RunTime = Private | NotSerialised,
};
constexpr uint32_t MarkerMask = 0xff;
constexpr FieldFlag operator|(FieldFlag a, FieldFlag b) { return FieldFlag(uint32_t(a) | uint32_t(b)); }

// The declared type of a field, as far as checks and loading care.
enum class FieldKind {
    Bool, Int8, Int32, Int64, UInt32, Float, Double,
    Enum32,       // enumeration over a 32-bit signed integer
    EnumOther,    // enumeration over another integer type
    Text,
    Colour, Vector2, Vector3,
    ObjectRef,    // a scene object
    ComponentRef, // a component of FieldDescription::referencedClass
    AssetRef,     // a sprite, clip or other loaded asset
    Array,        // element kind in FieldDescription::elementKind
    List,         // a growable list created with its owner: never unset
    Map,
    Other,
};

// Resolves ids and asset names while a scene file is loaded.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual SceneObject* FindObject(const std::string& id) = 0;
    // `id` names a component, or an object whose first component of `type` is meant.
    virtual Component* FindComponent(const std::string& id, const ClassDescription& type) = 0;
    virtual std::shared_ptr<void> FindAsset(const std::string& kind, const std::string& name) = 0;
};

// Names references in the state dump.
class DumpContext {
public:
    virtual ~DumpContext() = default;
    virtual std::string Describe(const Object* target) const = 0;
};

// Maps objects of a duplicated tree to their copies; everything else maps to itself.
class Remap {
public:
    virtual ~Remap() = default;
    virtual Object* Map(Object* original) const = 0;
};

// Type-erased access to one field's value on a component.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual double Number(const Component&) const = 0;
    virtual bool IsSet(const Component&) const = 0;
    virtual size_t Count(const Component&) const = 0;          // array elements, text length
    virtual size_t UnsetElements(const Component&) const = 0;
    virtual void Link(Component&, std::span<Component* const> found) const = 0;
    virtual void ForEachComponent(const Component&, const std::function<void(Component&)>&) const = 0;
    virtual std::string Load(Component&, const nlohmann::json&, LoadContext&) const = 0; // "" when fine
    virtual nlohmann::json Dump(const Component&, const DumpContext&) const = 0;
    virtual void Copy(const Component& from, Component& to, const Remap&) const = 0;
};

struct FieldDescription {
    std::string name;
    FieldKind kind = FieldKind::Other;
    FieldKind elementKind = FieldKind::Other; // for arrays and lists
    // Looked up when asked: a class may refer to its own type.
    std::string (*typeName)() = nullptr;                      // declared type; element type for arrays
    const ClassDescription* (*referencedClass)() = nullptr;   // component type referred to, if any
    const ClassDescription* declaringClass = nullptr;
    uint32_t flags = 0;
    bool isStatic = false;
    std::unique_ptr<FieldAccess> access;

    bool Has(FieldFlag f) const { return (flags & f) != 0; }
    bool IsPublic() const { return !Has(Private); }
    bool IsSerialised() const { return !Has(NotSerialised) && !isStatic; }
    bool IsArray() const { return kind == FieldKind::Array; }
};

enum class ArgKind { None, Bool, Int, Float, Text, Object };
const char* ArgKindName(ArgKind);

struct Argument {
    ArgKind kind = ArgKind::None;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    std::string text;
    Ref<SceneObject> object;
};

struct OperationDescription {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Argument&)> invoke;
};

// What a ClassBuilder collects; a ClassDescription is built from it in place.
struct ClassParts {
    std::string shortName;
    const ClassDescription* base = nullptr;
    std::vector<std::vector<const ClassDescription*>> requirements;
    std::vector<FieldDescription> fields;
    std::vector<OperationDescription> operations;
    bool canBeAddedInRuntime = false;
    std::function<std::unique_ptr<Component>()> create;
};

class ClassDescription {
public:
    explicit ClassDescription(ClassParts& parts);
    explicit ClassDescription(ClassParts&& parts) : ClassDescription(parts) {}
    ClassDescription(const ClassDescription&) = delete;
    ClassDescription& operator=(const ClassDescription&) = delete;

    std::string shortName;
    const ClassDescription* base = nullptr;
    // Own declarations of required companions; each names one to three types.
    std::vector<std::vector<const ClassDescription*>> requirements;
    std::vector<FieldDescription> fields; // own fields, declaration order
    std::vector<OperationDescription> operations;
    bool canBeAddedInRuntime = false; // own marker; see CarriesCanBeAddedInRuntime
    std::function<std::unique_ptr<Component>()> create; // empty for abstract classes

    bool IsA(const ClassDescription& other) const;
    bool DerivesStrictlyFrom(const ClassDescription& other) const;
    bool CarriesCanBeAddedInRuntime() const;
    // Requirement declarations of this class and its ancestors.
    std::vector<std::vector<const ClassDescription*>> AllRequirements() const;
    // Own fields first, then each base's, as reflection lists them.
    std::vector<const FieldDescription*> AllFields() const;
    // Own fields of any visibility, then the non-private fields it inherits.
    std::vector<const FieldDescription*> VisibleFields() const;
    const FieldDescription* FindField(std::string_view name) const;
    const OperationDescription* FindOperation(std::string_view name) const;
};

} // namespace Platform
