#pragma once
// 2D colliders for touches. Only point queries are needed: nothing in the game moves by physics.

#include <vector>

#include "platform/runtime/Component.h"

namespace Platform {

class Collider2D : public Component {
    PLATFORM_COMPONENT(Collider2D)
public:
    Vector2 offset;
    virtual bool OverlapPoint(Vector2 world) const = 0;

protected:
    Collider2D() = default;
    // The point in the collider's own unscaled frame, offset removed.
    Vector2 ToLocal(Vector2 world) const;
};

class BoxCollider2D : public Collider2D {
    PLATFORM_COMPONENT(BoxCollider2D)
public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 world) const override;
};

class CircleCollider2D : public Collider2D {
    PLATFORM_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 world) const override;
};

class PolygonCollider2D : public Collider2D {
    PLATFORM_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vector2> points;
    bool OverlapPoint(Vector2 world) const override;
};

namespace Physics2D {
// Every enabled collider on an active object that contains `point`, on all layers, in the
// order of the scene walk: depth first, parents before children, components in their order.
std::vector<Collider2D*> OverlapPointAll(const World& world, Vector2 point);
} // namespace Physics2D

} // namespace Platform
