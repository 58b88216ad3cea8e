#pragma once
// The scene as JSON, for tests and for `dressup --dump-state`: every placed object with its
// path, active flags and components with their field values, and the settings store.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Platform {

class World;
class Object;

nlohmann::json DumpState(const World& world);
// How a reference is named in the dump: an object's path, "template:" + path for templates,
// and path + "#" + class short name for components.
std::string DescribeReference(const Object* target);

} // namespace Platform
