/*
 * Describes the collider classes to the component system and answers which colliders contain a
 * world point. Physics2D::OverlapPointAll asks each enabled collider in turn, and each shape first
 * brings the point into its own frame with ToLocal. The shape tests can therefore ignore the
 * object's position, rotation and scale.
 */
#include "platform/physics2d/Collider2D.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Platform {

const ClassDescription& Collider2D::Description()
{
    static const ClassDescription d{ClassBuilder<Collider2D, Component>("Collider2D").Field("offset", &Collider2D::offset)};
    return d;
}

const ClassDescription& BoxCollider2D::Description()
{
    static const ClassDescription d{ClassBuilder<BoxCollider2D, Collider2D>("BoxCollider2D").Field("size", &BoxCollider2D::size)};
    return d;
}

const ClassDescription& CircleCollider2D::Description()
{
    static const ClassDescription d{
        ClassBuilder<CircleCollider2D, Collider2D>("CircleCollider2D").Field("radius", &CircleCollider2D::radius)};
    return d;
}

const ClassDescription& PolygonCollider2D::Description()
{
    static const ClassDescription d{
        ClassBuilder<PolygonCollider2D, Collider2D>("PolygonCollider2D").Field("points", &PolygonCollider2D::points)};
    return d;
}

Vector2 Collider2D::ToLocal(Vector2 world) const
{
    // The point is given the object's own depth, so that a difference in z cannot shift the
    // result.
    Vector3 local = GetSceneObject().InverseTransformPoint({world.x, world.y, GetSceneObject().GetPosition().z});
    // The offset is taken off after the inverse transform, so it is in local units and scales and
    // turns with the object.
    return {local.x - offset.x, local.y - offset.y};
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const
{
    Vector2 p = ToLocal(world);
    // The box is centred on the local origin, and a point exactly on its edge counts as inside.
    return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const
{
    Vector2 p = ToLocal(world);
    // Comparing squares gives the same answer as comparing distances without a square root.
    return p.x * p.x + p.y * p.y <= radius * radius;
}

bool PolygonCollider2D::OverlapPoint(Vector2 world) const
{
    // Even-odd rule.
    Vector2 p = ToLocal(world);
    bool inside = false;
    // j trails i by one corner and starts at the last, so the closing edge is tested too. With no
    // points the start value of j wraps around, but the loop body never runs.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vector2 a = points[i], b = points[j];
        // The first test passes only when the edge's ends lie on different sides of p.y, so b.y -
        // a.y cannot be zero in the division. For a square from (0,0) to (2,2) and the point
        // (1,1), only the edge at x 2 crosses to the right, so `inside` flips once and stays true.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const World& world, Vector2 point)
{
    std::vector<Collider2D*> hits;
    for (Collider2D* collider : world.FindObjectsOfType<Collider2D>())
        if (collider->IsEnabled() && collider->OverlapPoint(point)) hits.push_back(collider);
    return hits;
}

} // namespace Platform
