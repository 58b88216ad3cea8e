#include "platform/ui/LayoutGroup.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

const ClassDescription& LayoutGroup::Description()
{
    static const ClassDescription d{ClassBuilder<LayoutGroup, Component>("LayoutGroup")
                                        .Requires({&RectTransform::Description()})
                                        .Field("padding", &LayoutGroup::padding)
                                        .Field("spacing", &LayoutGroup::spacing, CanBeZero | CanBeNegative)};
    return d;
}

void LayoutGroup::Rebuild()
{
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    SceneObject& object = GetSceneObject();
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = *object.GetChild(i);
        if (!child.IsActiveInHierarchy()) continue;
        auto* rt = child.GetComponent<RectTransform>();
        if (!rt) continue;
        // A nested group's size feeds this one.
        if (auto* nested = child.GetComponent<LayoutGroup>(); nested && nested->IsActiveAndEnabled()) nested->Rebuild();
        children.push_back(rt);
    }

    const bool vertical = IsVertical();
    std::vector<Rect> sizes;
    float total = vertical ? padding.top + padding.bottom : padding.left + padding.right;
    for (RectTransform* rt : children) {
        sizes.push_back(rt->GetRect());
        total += vertical ? sizes.back().height : sizes.back().width;
    }
    if (!children.empty()) total += spacing * float(children.size() - 1);
    self->SetSizeWithCurrentAnchors(vertical ? 1 : 0, total);

    // Positions from the content's top left corner, y growing downwards.
    const Rect area = self->GetRect();
    float cursor = vertical ? padding.top : padding.left;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& rt = *children[i];
        float w = sizes[i].width, h = sizes[i].height;
        float left = vertical ? padding.left : cursor;
        float top = vertical ? cursor : padding.top;
        cursor += (vertical ? h : w) + spacing;
        Vector2 pivotAt{area.x + left + rt.pivot.x * w, area.y + area.height - top - (1 - rt.pivot.y) * h};
        rt.anchoredPosition = pivotAt - rt.GetAnchorReference();
    }
}

void LayoutGroup::RebuildAll(const World& world)
{
    for (LayoutGroup* group : world.FindObjectsOfType<LayoutGroup>())
        if (group->IsActiveAndEnabled()) group->Rebuild();
}

std::string FieldTraits<RectOffset>::Load(RectOffset& v, const Json& j, LoadContext&)
{
    const char* what = "padding: {\"left\", \"right\", \"top\", \"bottom\"} or [left, right, top, bottom]";
    float sides[4] = {0, 0, 0, 0};
    if (j.is_array()) {
        if (std::string error = LoadFloats(sides, 4, j, what); !error.empty()) return error;
    } else if (j.is_object()) {
        static constexpr const char* names[4] = {"left", "right", "top", "bottom"};
        for (const auto& [key, value] : j.items()) {
            auto at = std::find_if(std::begin(names), std::end(names), [&](const char* n) { return key == n; });
            if (at == std::end(names)) return "unknown key \"" + key + "\" (expected left, right, top, bottom)";
            if (!value.is_number()) return "\"" + key + "\": " + Detail::Expected("a number", value);
            sides[at - std::begin(names)] = value.get<float>();
        }
    } else {
        return Detail::Expected(what, j);
    }
    v = {sides[0], sides[1], sides[2], sides[3]};
    return "";
}

Json FieldTraits<RectOffset>::Dump(const RectOffset& v, const DumpContext&)
{
    return {{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}};
}

} // namespace Platform
