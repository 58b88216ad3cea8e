/*
 * Describes the sprite renderer's fields to the component system and works out the world-space box
 * that its sprite covers.
 */
#include "platform/graphics/SpriteRenderer.h"

#include "platform/runtime/FieldTraits.h"

namespace Platform {

const ClassDescription& SpriteRenderer::Description()
{
    static const ClassDescription d{ClassBuilder<SpriteRenderer, Component>("SpriteRenderer")
                                        .Field("sprite", &SpriteRenderer::sprite)
                                        .Field("color", &SpriteRenderer::color)
                                        .Field("sortingOrder", &SpriteRenderer::sortingOrder)};
    return d;
}

Bounds SpriteRenderer::GetBounds() const
{
    const SceneObject& object = GetSceneObject();
    Vector3 position = object.GetPosition();
    if (!sprite || sprite->pixelsPerUnit <= 0) return {position, {}};
    Vector3 scale = object.GetLossyScale();
    // A mirrored object has a negative scale, but a box needs a positive size: 200 pixels at 100
    // per unit and scale -1.5 make 3 units.
    float w = sprite->rect.width / sprite->pixelsPerUnit * std::abs(scale.x);
    float h = sprite->rect.height / sprite->pixelsPerUnit * std::abs(scale.y);
    // The pivot sits on the object's position.
    Vector3 center{position.x + (0.5f - sprite->pivot.x) * w, position.y + (0.5f - sprite->pivot.y) * h, position.z};
    // Bounds takes half sizes around the centre. With pivot x 0, width 2 and the object at x 10,
    // the centre is 11 and the half width 1.
    return {center, {w / 2, h / 2, 0}};
}

} // namespace Platform
