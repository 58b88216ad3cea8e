#pragma once
#include <cstdint>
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

    // Where a glide under way is taking the camera; said again in every frame of it, so that a
    // glide stopped halfway says nothing. The drawer makes the pictures for that view ahead
    // and lets those there stand in, scaled, until they come.
    void GlideTowards(Vector3 position, float size);
    // The destination said in this frame, if one was.
    bool GlideDestination(Vector3& position, float& size) const;

    // Screen pixels (origin bottom left) to world; z keeps the camera's.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    float PixelsPerUnit() const;

    // The first enabled camera tagged "MainCamera" in the loaded scenes.
    static Camera* Main(const World& world);

private:
    Vector3 glidePosition_;
    float glideSize_ = 0;
    uint64_t glideFrame_ = 0; // the frame it was said in; 0 for none
};

} // namespace Platform
