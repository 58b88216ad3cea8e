#pragma once
// The scene as JSON, for tests and for `dressup --dump-state`: every placed object with its
// path, active flags and components with their field values, and the settings store.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Platform {

class World;
class Object;

// Settings keys that are not UTF-8 go under "settingsHexKeys", hex-encoded as in the store's
// own file, so that the dump can always be written.
nlohmann::json DumpState(const World& world);
// Writes a dump to `path` whole: a temporary file beside it, renamed over it once complete.
// Returns what went wrong, or "" when written.
[[nodiscard]] std::string WriteStateDump(const nlohmann::json& dump, const std::string& path);
// How a reference is named in the dump: an object's path, "template:" + path for templates,
// and path + "#" + class short name for components.
std::string DescribeReference(const Object* target);

} // namespace Platform
