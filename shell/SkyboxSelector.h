#pragma once
// Puts the configured texture on the front face of the skybox material.

#include <memory>

#include "framework/CheckedScriptlet.h"
#include "platform/graphics/Material.h"

namespace Tovi::SlotDecorator {

class SkyboxSelector : public CheckedScriptlet {
    PLATFORM_COMPONENT(SkyboxSelector)
protected:
    void OnAwake() override;

private:
    std::shared_ptr<Platform::Material> skyboxMaterial;
    std::shared_ptr<Platform::Texture> skyboxTexture;
};

} // namespace Tovi::SlotDecorator
