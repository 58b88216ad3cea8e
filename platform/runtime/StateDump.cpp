#include "platform/runtime/StateDump.h"

#include "platform/runtime/FieldTraits.h"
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
    if (auto* component = dynamic_cast<const Component*>(target))
        return DescribeReference(&component->GetSceneObject()) + "#" + component->Class().shortName;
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
    if (world.settings)
        for (const auto& [key, value] : world.settings->Values()) settings[key] = value;
    const Screen& screen = world.screen;
    const Rect& safe = screen.safeArea;
    Json screenJson = {{"width", screen.width}, {"height", screen.height}, {"safeArea", {safe.x, safe.y, safe.width, safe.height}}};
    return {{"frame", world.time.frameCount},
            {"time", world.time.time},
            {"screen", std::move(screenJson)},
            {"objects", std::move(objects)},
            {"settings", std::move(settings)}};
}

} // namespace Platform
