#pragma once
// The component classes that scene files may name, by short name.

#include <map>
#include <string>

#include "platform/runtime/ClassDescription.h"

namespace Platform {

class ComponentRegistry {
public:
    void Add(const ClassDescription& type) { types_[type.shortName] = &type; }
    const ClassDescription* Find(const std::string& shortName) const
    {
        auto it = types_.find(shortName);
        return it == types_.end() ? nullptr : it->second;
    }
    const std::map<std::string, const ClassDescription*>& All() const { return types_; }

private:
    std::map<std::string, const ClassDescription*> types_;
};

// Adds the platform's own components (renderers, cameras, colliders, UI).
void RegisterPlatformComponents(ComponentRegistry& registry);

} // namespace Platform
