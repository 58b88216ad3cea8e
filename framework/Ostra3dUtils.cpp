/*
 * Measures an object by walking its descendants depth first and growing one box around each sprite
 * renderer found.
 */
#include "framework/Ostra3dUtils.h"

#include "platform/graphics/SpriteRenderer.h"

namespace Tovi {

using namespace Platform;

Bounds Ostra3dUtils::GetBoundsOfObjectWithItsChildren(const SceneObject& obj)
{
    Bounds bounds{obj.GetPosition(), {}};
    if (auto* renderer = obj.GetComponent<SpriteRenderer>()) bounds = renderer->GetBounds();
    AddChildrenToBounds(bounds, obj);
    return bounds;
}

void Ostra3dUtils::AddChildrenToBounds(Bounds& bounds, const SceneObject& obj)
{
    for (size_t i = 0; i < obj.ChildCount(); ++i) {
        const SceneObject& child = *obj.GetChild(i);
        if (auto* renderer = child.GetComponent<SpriteRenderer>()) bounds.Encapsulate(renderer->GetBounds());
        // Runs for children without a renderer too, since their own children may have one.
        AddChildrenToBounds(bounds, child);
    }
}

} // namespace Tovi
