#pragma once
// A material: named texture properties, as the renderer's shaders would read them. The
// camera's skybox draws the property "_FrontTex" behind the scene.

#include <map>
#include <memory>
#include <string>

#include "platform/graphics/Texture.h"

namespace Platform {

struct Material {
    static constexpr const char* AssetKind = "material";
    std::string name;
    std::map<std::string, std::shared_ptr<Texture>> textures;

    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) { textures[property] = std::move(texture); }
    std::shared_ptr<Texture> GetTexture(const std::string& property) const
    {
        auto it = textures.find(property);
        return it == textures.end() ? nullptr : it->second;
    }
};

} // namespace Platform
