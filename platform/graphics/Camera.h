#pragma once
#include <memory>

#include "platform/graphics/Material.h"
#include "platform/runtime/Component.h"

namespace Platform {

// An orthographic camera looking down -z at its object's position. A disabled camera draws
// nothing; the dress-up groups use such cameras as framing markers.
class Camera : public Component {
    PLATFORM_COMPONENT(Camera)
public:
    float orthographicSize = 5; // half the view height in world units
    Colour backgroundColor{0.2f, 0.2f, 0.25f, 1};
    // When set, its "_FrontTex" is drawn over the whole view behind the scene.
    std::shared_ptr<Material> skyboxMaterial;

    // Screen pixels (origin bottom left) to world; z keeps the camera's.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    float PixelsPerUnit() const;

    // The first enabled camera tagged "MainCamera" in the loaded scenes.
    static Camera* Main(const World& world);
};

} // namespace Platform
