/*
 * Builds a JSON picture of a world and, as a separate step, writes such a value to disk. DumpState
 * walks the roots and their children depth first, and DumpObject turns each object into one entry
 * of a flat list, so the tree shape survives only in the paths. PathNames goes along to the field
 * dumps, which can name a reference through DescribeReference.
 */
#include "platform/runtime/StateDump.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/HexKeys.h"
#include "platform/runtime/World.h"

namespace Platform {
namespace {

class PathNames final : public DumpContext {
public:
    std::string Describe(const Object* target) const override { return DescribeReference(target); }
};

Json DumpObject(const SceneObject& object, const DumpContext& names)
{
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        Json fields = Json::object();
        // Static fields are left out, as they are not part of this one component's state. The
        // position further down is the world position, not the local one.
        for (const FieldDescription* f : c->Class().AllFields())
            if (!f->isStatic) fields[f->name] = f->access->Dump(*c, names);
        components.push_back({{"type", c->Class().shortName}, {"enabled", c->IsEnabled()}, {"fields", std::move(fields)}});
    }
    Vector3 p = object.GetPosition();
    return {{"path", object.Path()},
            {"active", object.IsActiveSelf()},
            {"activeInHierarchy", object.IsActiveInHierarchy()},
            {"position", {p.x, p.y, p.z}},
            {"components", std::move(components)}};
}

} // namespace

std::string DescribeReference(const Object* target)
{
    if (auto* object = dynamic_cast<const SceneObject*>(target))
        return (object->IsTemplate() ? "template:" : "") + object->Path();
    // The object's own name comes first, template mark included: a component Button on Menu/Ok
    // gives "Menu/Ok#Button", or "template:Menu/Ok#Button" inside a template.
    if (auto* component = dynamic_cast<const Component*>(target))
        return DescribeReference(&component->GetSceneObject()) + "#" + component->Class().shortName;
    // Null ends here too, since dynamic_cast of a null pointer gives null.
    return "?";
}

Json DumpState(const World& world)
{
    PathNames names;
    Json objects = Json::array();
    auto walk = [&](auto& self, const SceneObject& o) -> void {
        objects.push_back(DumpObject(o, names));
        for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.GetChild(i));
    };
    for (SceneObject* root : world.Roots()) walk(walk, *root);
    Json settings = Json::object();
    Json hexKeys = Json::object();
    // A world may have no settings store; the dump then shows an empty "settings" object.
    if (world.settings)
        for (const auto& [key, value] : world.settings->Values()) {
            if (IsUtf8(key))
                settings[key] = value;
            else
                hexKeys[ToHex(key)] = value;
        }
    const Screen& screen = world.screen;
    const Rect& safe = screen.safeArea;
    Json screenJson = {{"width", screen.width}, {"height", screen.height}, {"safeArea", {safe.x, safe.y, safe.width, safe.height}}};
    Json dump = {{"frame", world.time.frameCount},
                 {"time", world.time.time},
                 {"screen", std::move(screenJson)},
                 {"objects", std::move(objects)},
                 {"settings", std::move(settings)}};
    if (!hexKeys.empty()) dump["settingsHexKeys"] = std::move(hexKeys);
    return dump;
}

std::string WriteStateDump(const Json& dump, const std::string& path)
{
    // Texts set in code (names, fields) need not be UTF-8 either; they are written with
    // replacement characters rather than stopping the dump.
    std::string text = dump.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    // The process id keeps two processes that dump to the same path out of each other's temporary
    // file.
    std::string temp = path + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write the state dump to " + path + " (" + std::strerror(errno) + ")";
        out << text;
        // Closed by hand, because the last buffered bytes may fail only now and the destructor
        // would hide that; a short file must not reach the rename.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return "cannot write the state dump to " + path;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved first, since the remove below may overwrite errno.
        int error = errno;
        std::remove(temp.c_str());
        return "cannot write the state dump to " + path + " (" + std::strerror(error) + ")";
    }
    return "";
}

} // namespace Platform
