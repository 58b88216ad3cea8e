#pragma once
// Asset lists of scene files ("sprites", "clips", ...): each kind registers a loader for its
// own sections with the ComponentRegistry, and the scene loader calls it, in registration
// order, before any object is made. The runtime knows no asset kind itself.

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/FieldTraits.h"

namespace Platform {

// What a section loader sees of the scene file being read.
class AssetLoadContext {
public:
    virtual ~AssetLoadContext() = default;
    // Records the fault (the first one wins) and returns false, for `return context.Fail(...)`.
    virtual bool Fail(const std::string& where, const std::string& what) = 0;
    virtual std::shared_ptr<void> FindAsset(const std::string& kind, const std::string& name) = 0;
    // Adds an asset for the scene's fields to name; it goes again if the file fails to load.
    virtual void AddAsset(const std::string& kind, const std::string& name, std::shared_ptr<void> asset) = 0;

    template <class A>
    std::shared_ptr<A> Find(const std::string& name) { return std::static_pointer_cast<A>(FindAsset(A::AssetKind, name)); }
};

// Reads one section (the JSON value under its key); false after context.Fail.
using AssetSectionLoader = std::function<bool(const Json& list, AssetLoadContext& context)>;

namespace AssetFile {

inline std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// A path inside the content folder: relative, no "..", no empty part, no backslash.
bool IsSafeRelativePath(const std::string& path);
// Sets `path` from a JSON text that is such a path; otherwise a problem text.
std::string ReadPath(std::string& path, const Json& value);

// Loads a list of named assets of type A: each entry's "name" (unique within its kind), then
// `readKey(asset, key, value)` for every other key and `complete(asset)` for the whole entry,
// both giving a problem text or "".
template <class A, class ReadKey, class Complete>
bool LoadList(const Json& list, const char* section, AssetLoadContext& context, ReadKey readKey, Complete complete)
{
    if (!list.is_array()) return context.Fail("", Quote(section) + " must be an array, got " + DescribeJson(list));
    const std::string kind = A::AssetKind;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        std::string where = kind + " " + std::to_string(i);
        if (!entry.is_object()) return context.Fail(where, "expected an object, got " + DescribeJson(entry));
        if (!entry.contains("name") || !entry["name"].is_string() || entry["name"].template get<std::string>().empty())
            return context.Fail(where, "expected a non-empty \"name\"");
        auto asset = std::make_shared<A>();
        asset->name = entry["name"].template get<std::string>();
        where = kind + " " + Quote(asset->name);
        if (context.FindAsset(kind, asset->name)) return context.Fail(where, "a " + kind + " of this name exists already");
        for (const auto& [key, value] : entry.items()) {
            if (key == "name") continue;
            if (std::string problem = readKey(*asset, key, value); !problem.empty())
                return context.Fail(where + ", " + Quote(key), problem);
        }
        if (std::string problem = complete(*asset); !problem.empty()) return context.Fail(where, problem);
        context.AddAsset(kind, asset->name, asset);
    }
    return true;
}

} // namespace AssetFile
} // namespace Platform
