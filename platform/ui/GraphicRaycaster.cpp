/*
 * Collects the graphics of one canvas that lie under a point, topmost first. A depth-first walk
 * from the raycaster's object visits graphics in drawing order, parents before children, skips
 * those that are inactive, not hittable, empty or clipped by a scroll view, and appends the rest
 * to the caller's list.
 */
#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>

#include "platform/runtime/FieldTraits.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {

const ClassDescription& GraphicRaycaster::Description()
{
    static const ClassDescription d{
        ClassBuilder<GraphicRaycaster, Component>("GraphicRaycaster").Requires({&Canvas::Description()})};
    return d;
}

namespace {

bool IsWithin(const SceneObject* object, const SceneObject& root)
{
    // The object counts as within itself, so a viewport's own graphic is clipped too.
    for (; object; object = object->GetParent())
        if (object == &root) return true;
    return false;
}

// Scroll views show their content only through the viewport; what lies outside is not there
// for the pointer either.
bool IsClipped(const SceneObject& object, Vector2 point)
{
    for (const SceneObject* o = &object; o; o = o->GetParent()) {
        for (ScrollRect* scroll : o->GetComponents<ScrollRect>()) {
            if (!scroll->IsActiveAndEnabled()) continue;
            RectTransform* viewport = scroll->GetViewport();
            // Only what sits under the viewport is clipped: a scrollbar beside it stays hittable.
            // With nested scroll views the point must be in each such viewport.
            if (viewport && IsWithin(&object, viewport->GetSceneObject()) && !viewport->GetScreenRect().Contains(point))
                return true;
        }
        if (o->GetComponent<Canvas>()) break;
    }
    return false;
}

} // namespace

void GraphicRaycaster::Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) const
{
    SceneObject& root = GetSceneObject();
    if (!IsActiveAndEnabled()) return;
    auto* canvas = root.GetComponent<Canvas>();
    if (canvas && !canvas->IsEnabled()) return;
    const int sortingOrder = canvas ? canvas->sortingOrder : 0;
    const size_t first = results.size();
    int depth = 0;
    auto walk = [&](auto& self, SceneObject& o) -> void {
        // A nested canvas is left to its own raycaster; walking into it would report its graphics
        // twice.
        if (!o.IsActiveInHierarchy() || (&o != &root && o.GetComponent<Canvas>())) return;
        for (const auto& c : o.Components()) {
            if (!c->Class().IsA(Graphic::Description())) continue;
            auto* graphic = static_cast<Graphic*>(c.get());
            ++depth; // counted for every graphic: drawing order does not care about raycastTarget
            if (!graphic->raycastTarget || !graphic->IsActiveAndEnabled()) continue;
            Rect rect = graphic->GetScreenRect();
            if (rect.width <= 0 || rect.height <= 0 || !rect.Contains(e.position) || IsClipped(o, e.position)) continue;
            results.push_back({graphic, &o, sortingOrder, depth});
        }
        for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.GetChild(i));
    };
    walk(walk, root);
    // Only this canvas's part is turned round: with two earlier hits, depths 1 and 4 become 4 and
    // 1 behind them.
    std::reverse(results.begin() + long(first), results.end());
}

} // namespace Platform
