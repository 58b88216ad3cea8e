/*
 * Adds the box, circle and polygon colliders to the registry; their abstract base is not added
 * itself.
 */
#include "platform/physics2d/Physics2dRegistration.h"

#include "platform/physics2d/Collider2D.h"

namespace Platform {

void RegisterPhysics2d(ComponentRegistry& registry)
{
    for (const ClassDescription* type :
         {&BoxCollider2D::Description(), &CircleCollider2D::Description(), &PolygonCollider2D::Description()})
        registry.Add(*type);
}

} // namespace Platform
