/*
 * Scales a background object once, at Awake, until its sprite is as tall as the orthographic view.
 * A missing renderer, sprite or camera leaves the object as it was.
 */
#include "shell/BackGroundScaler.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

using namespace Platform;

const ClassDescription& BackGroundScaler::Description()
{
    static const ClassDescription d{ClassBuilder<BackGroundScaler, Behaviour>("BackGroundScaler")};
    return d;
}

void BackGroundScaler::Awake()
{
    auto* renderer = GetComponent<SpriteRenderer>();
    Camera* camera = Camera::Main(GetWorld());
    if (!renderer || !renderer->sprite || !camera || renderer->sprite->pixelsPerUnit <= 0) return;
    float spriteHeight = renderer->sprite->rect.height / renderer->sprite->pixelsPerUnit;
    if (spriteHeight <= 0) return;
    // orthographicSize is half the view's height, hence the 2. A size of 5 and a sprite 500 pixels
    // tall at 100 pixels per unit give k = 10 / 5 = 2.
    float k = 2 * camera->orthographicSize / spriteHeight;
    SceneObject& object = GetSceneObject();
    object.SetPosition({0, 0, 0});
    // The depth scale goes to 0: a flat picture has no depth.
    object.localScale = {k * object.localScale.x, k * object.localScale.y, 0};
}
