/*
 * Answers questions about a component class by walking from its description up the chain of `base`
 * pointers until the root, whose base is null. The constructor moves a ClassParts into the
 * description and ties each field back to it; the lookups after that only read. Because nearly all
 * walks start at the class itself, the most derived declarations come first in the lists and win
 * in the searches by name.
 */
#include "platform/runtime/ClassDescription.h"

namespace Platform {

const char* ArgKindName(ArgKind kind)
{
    switch (kind) {
    case ArgKind::None: return "nothing";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an integer";
    case ArgKind::Float: return "a number";
    case ArgKind::Text: return "a text";
    case ArgKind::Object: return "an object id";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "?";
}

ClassDescription::ClassDescription(ClassParts& parts)
    : shortName(std::move(parts.shortName)),
      base(parts.base),
      requirements(std::move(parts.requirements)),
      fields(std::move(parts.fields)),
      operations(std::move(parts.operations)),
      canBeAddedInRuntime(parts.canBeAddedInRuntime),
      create(std::move(parts.create))
{
    // The fields point back at this very object, so it must stay at its address; the deleted copy
    // operations keep it there.
    for (FieldDescription& f : fields) f.declaringClass = this;
}

bool ClassDescription::IsA(const ClassDescription& other) const
{
    // A class counts as itself. The comparison is by address, so a class needs exactly one
    // description object.
    for (const ClassDescription* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

bool ClassDescription::DerivesStrictlyFrom(const ClassDescription& other) const
{
    return this != &other && IsA(other);
}

bool ClassDescription::CarriesCanBeAddedInRuntime() const
{
    for (const ClassDescription* c = this; c; c = c->base)
        if (c->canBeAddedInRuntime) return true;
    return false;
}

std::vector<std::vector<const ClassDescription*>> ClassDescription::AllRequirements() const
{
    std::vector<std::vector<const ClassDescription*>> all;
    for (const ClassDescription* c = this; c; c = c->base)
        all.insert(all.end(), c->requirements.begin(), c->requirements.end());
    return all;
}

std::vector<const FieldDescription*> ClassDescription::AllFields() const
{
    std::vector<const FieldDescription*> all;
    // The pointers lead into the `fields` vectors; adding or removing fields later would leave
    // them dangling.
    for (const ClassDescription* c = this; c; c = c->base)
        for (const FieldDescription& f : c->fields) all.push_back(&f);
    return all;
}

std::vector<const FieldDescription*> ClassDescription::VisibleFields() const
{
    std::vector<const FieldDescription*> visible;
    for (const FieldDescription& f : fields) visible.push_back(&f);
    for (const ClassDescription* c = base; c; c = c->base)
        for (const FieldDescription& f : c->fields)
            if (f.IsPublic()) visible.push_back(&f);
    return visible;
}

const FieldDescription* ClassDescription::FindField(std::string_view name) const
{
    // Private fields of a base are found as well, unlike in VisibleFields.
    for (const ClassDescription* c = this; c; c = c->base)
        for (const FieldDescription& f : c->fields)
            if (f.name == name) return &f;
    return nullptr;
}

const OperationDescription* ClassDescription::FindOperation(std::string_view name) const
{
    for (const ClassDescription* c = this; c; c = c->base)
        for (const OperationDescription& op : c->operations)
            if (op.name == name) return &op;
    return nullptr;
}

} // namespace Platform
