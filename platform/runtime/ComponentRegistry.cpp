#include "platform/runtime/ComponentRegistry.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/physics2d/Collider2D.h"

namespace Platform {

void RegisterPlatformComponents(ComponentRegistry& registry)
{
    for (const ClassDescription* type :
         {&SpriteRenderer::Description(), &Camera::Description(), &BoxCollider2D::Description(),
          &CircleCollider2D::Description(), &PolygonCollider2D::Description()})
        registry.Add(*type);
}

} // namespace Platform
