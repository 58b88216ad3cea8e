#pragma once
// Loads a scene file (JSON) into a World. The asset lists ("sprites", "textures",
// "materials", "clips") are read by the kinds that registered them with the ComponentRegistry.
//
//   {
//     "sprites":   [{"name": "hat", "texture": "sprites/hat.svg", "rect": [0, 0, 256, 128],
//                    "pixelsPerUnit": 100, "pivot": [0.5, 0.5]}],
//     "textures":  [{"name": "sky", "path": "sprites/sky.svg"}],
//     "materials": [{"name": "skybox", "textures": {"_FrontTex": "sky"}}],
//     "clips":     [{"name": "music", "path": "audio/music.ogg", "length": 16}],
//     "objects":   [object, ...],   placed in the scene
//     "templates": [object, ...]    referred to, never placed
//   }
//   object: {"id": "doll", "name": "Doll", "tag": "Untagged", "active": true,
//            "position": [x, y, z], "scale": [x, y, z], "rotation": degrees,
//            "parent": "id of an object listed elsewhere" (instead of nesting),
//            "components": [{"type": "SpriteRenderer", "id": "...", "enabled": true, field: value}],
//            "children": [object, ...]}
//
// A reference field holds the id of an object, of a component, or of an object whose first
// component of the field's type is meant; an asset field holds the asset's name.
// Bad input stops loading with one message naming the file, the object path, the component,
// the field and what was expected; nothing of the failed file stays in the World.
//
// Limits, so that no file can overflow the stack or take the memory: JSON nests at most
// kMaxJsonDepth levels; objects nest at most kMaxObjectDepth levels, by "children" and
// "parent" together (a root is level 1); a sprite rectangle lies within kMaxTextureSize
// pixels from the texture's corner.

#include <string>
#include <string_view>

#include "platform/runtime/ComponentRegistry.h"

namespace Platform {

class World;

struct [[nodiscard]] SceneLoadResult {
    std::string error; // empty on success
    size_t scene = 0;
    bool Ok() const { return error.empty(); }
};

class SceneLoader {
public:
    static constexpr int kMaxJsonDepth = 256;
    static constexpr int kMaxObjectDepth = 100;
    static constexpr float kMaxTextureSize = 16384;

    SceneLoader(World& world, const ComponentRegistry& registry) : world_(world), registry_(registry) {}

    // Loads and creates the scene's components.
    SceneLoadResult LoadFile(const std::string& path);
    // The same from memory; `fileName` is used in messages. Safe on any bytes.
    SceneLoadResult LoadBuffer(std::string_view bytes, const std::string& fileName, bool createComponents = true);

private:
    World& world_;
    const ComponentRegistry& registry_;
};

} // namespace Platform
