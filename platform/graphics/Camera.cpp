/*
 * Maps between screen pixels and world units for an orthographic view centred on the camera's
 * object, finds the main camera, and holds the destination of a camera glide. Both conversions
 * share PixelsPerUnit, so they stay inverse in x and y. A glide destination is stamped with the
 * frame it was given in and lapses when the frame count moves on.
 */
#include "platform/graphics/Camera.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Platform {

const ClassDescription& Camera::Description()
{
    static const ClassDescription d{ClassBuilder<Camera, Component>("Camera")
                                        .Field("orthographicSize", &Camera::orthographicSize)
                                        .Field("backgroundColor", &Camera::backgroundColor)
                                        .Field("skyboxMaterial", &Camera::skyboxMaterial)};
    return d;
}

// Has to be called again in each frame of the glide.
void Camera::GlideTowards(Vector3 position, float size)
{
    glidePosition_ = position;
    glideSize_ = size;
    glideFrame_ = GetWorld().time.frameCount;
}

bool Camera::GlideDestination(Vector3& position, float& size) const
{
    // Frame 0 counts as no glide, and the negated test also turns away a NaN size.
    if (glideFrame_ == 0 || glideFrame_ != GetWorld().time.frameCount || !(glideSize_ > 0)) return false;
    position = glidePosition_;
    size = glideSize_;
    return true;
}

// orthographicSize is half the height seen: 1280 pixels at size 5 give 128 per unit. A size of
// zero or less gives 1 rather than a division by zero.
float Camera::PixelsPerUnit() const
{
    const Screen& screen = GetWorld().screen;
    return orthographicSize > 0 ? float(screen.height) / (2 * orthographicSize) : 1;
}

// The z passed in is ignored; the result lies at the camera's own depth.
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const
{
    const Screen& screen = GetWorld().screen;
    Vector3 eye = GetSceneObject().GetPosition();
    float ppu = PixelsPerUnit();
    return {eye.x + (s.x - screen.width / 2.0f) / ppu, eye.y + (s.y - screen.height / 2.0f) / ppu, eye.z};
}

// Here z is the depth relative to the camera, so converting back does not restore the point's z.
Vector3 Camera::WorldToScreenPoint(Vector3 w) const
{
    const Screen& screen = GetWorld().screen;
    Vector3 eye = GetSceneObject().GetPosition();
    float ppu = PixelsPerUnit();
    return {screen.width / 2.0f + (w.x - eye.x) * ppu, screen.height / 2.0f + (w.y - eye.y) * ppu, w.z - eye.z};
}

Camera* Camera::Main(const World& world)
{
    // Asked every frame: a walk that allocates nothing. Active objects only, like the tag search.
    Camera* found = nullptr;
    world.ForEachSceneObject([&](SceneObject& object) {
        if (!object.IsActiveInHierarchy() || object.GetTag() != "MainCamera") return true;
        // A tagged object without an enabled camera does not end the search.
        for (const auto& c : object.Components())
            if (c->Class().IsA(Camera::Description()) && c->IsEnabled()) {
                found = static_cast<Camera*>(c.get());
                return false;
            }
        return true;
    });
    return found;
}

} // namespace Platform
