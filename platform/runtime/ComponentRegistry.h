#pragma once
// The component classes that scene files may name, by short name, and the loaders of their
// asset lists. Each kind adds its own from its folder; the runtime knows none of them.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/AssetSections.h"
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

    // A top-level list of scene files, read before any object is made; sections are read in
    // the order they were added.
    void AddAssetSection(std::string section, AssetSectionLoader loader) { sections_.emplace_back(std::move(section), std::move(loader)); }
    const std::vector<std::pair<std::string, AssetSectionLoader>>& AssetSections() const { return sections_; }

private:
    std::map<std::string, const ClassDescription*> types_;
    std::vector<std::pair<std::string, AssetSectionLoader>> sections_;
};


} // namespace Platform
