/*
 * Registers the sprite renderer and the camera with a component registry, along with loaders for
 * the scene file's sprites, textures and materials. Each loader gives AssetFile::LoadList one
 * callback that reads a key of an entry and another that checks the entry as a whole. Both answer
 * with the text of a problem, and an empty text means success. Materials look their textures up by
 * name in the load context, while sprites keep an image path and look nothing up.
 */
#include "platform/graphics/GraphicsRegistration.h"

#include <optional>

#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/AssetSections.h"
#include "platform/runtime/SceneLoader.h"

namespace Platform {
namespace {

using AssetFile::Quote;

std::string ReadSpriteKey(Sprite& sprite, const std::string& key, const Json& value)
{
    if (key == "texture") {
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string.
        if (!value.is_string() || !AssetFile::IsSafeRelativePath(value.get<std::string>()))
            return "expected a relative path inside the content folder, got " + DescribeJson(value);
        sprite.texture = value.get<std::string>();
        return "";
    }
    if (key == "rect") {
        // Four floats are written starting at rect.x, so Rect must hold x, y, width and height
        // next to each other in that order.
        if (std::string problem = LoadFloats(&sprite.rect.x, 4, value, "[x, y, width, height] in texture pixels"); !problem.empty())
            return problem;
        const Rect& r = sprite.rect;
        // A negative size has to go before the bounds test, which it could slip through: x 50 with
        // width -20 ends at 30, inside the range.
        if (r.width < 0 || r.height < 0) return "expected a rectangle of non-negative size, got " + DescribeJson(value);
        // The texture's own size is known only when it is drawn; no texture is larger than this.
        if (r.x < 0 || r.y < 0 || r.x + r.width > SceneLoader::kMaxTextureSize || r.y + r.height > SceneLoader::kMaxTextureSize)
            return "expected a rectangle inside a texture (from 0 to " + std::to_string(int(SceneLoader::kMaxTextureSize)) +
                   " pixels), got " + DescribeJson(value);
        return "";
    }
    if (key == "pixelsPerUnit") {
        std::optional<float> ppu = JsonFloat(value);
        // Zero is refused because sizes are divided by this number: 200 pixels at 100 per unit
        // make 2 world units.
        if (!ppu || *ppu <= 0) return "expected a number above 0, got " + DescribeJson(value);
        sprite.pixelsPerUnit = *ppu;
        return "";
    }
    if (key == "pivot") return LoadFloats(&sprite.pivot.x, 2, value, "[x, y] from 0 to 1");
    return "unknown key (expected texture, rect, pixelsPerUnit, pivot)";
}

bool LoadSprites(const Json& list, AssetLoadContext& context)
{
    return AssetFile::LoadList<Sprite>(list, "sprites", context, ReadSpriteKey, [](const Sprite&) { return std::string(); });
}

bool LoadTextures(const Json& list, AssetLoadContext& context)
{
    // ReadPath refuses an empty path, so a path that is still empty in the closing check means the
    // entry never gave one.
    return AssetFile::LoadList<Texture>(
        list, "textures", context,
        [](Texture& texture, const std::string& key, const Json& value) {
            return key == "path" ? AssetFile::ReadPath(texture.path, value) : std::string("unknown key (expected path)");
        },
        [](const Texture& texture) { return texture.path.empty() ? "expected a \"path\"" : ""; });
}

bool LoadMaterials(const Json& list, AssetLoadContext& context)
{
    return AssetFile::LoadList<Material>(
        list, "materials", context,
        [&](Material& material, const std::string& key, const Json& value) -> std::string {
            if (key != "textures") return "unknown key (expected textures)";
            if (!value.is_object()) return "expected {\"property\": \"texture name\"}, got " + DescribeJson(value);
            for (const auto& [property, textureName] : value.items()) {
                // A value that is not a string and a name that finds no texture both end as null,
                // so one message serves both.
                auto texture = textureName.is_string() ? context.Find<Texture>(textureName.get<std::string>()) : nullptr;
                if (!texture) return Quote(property) + ": expected the name of a texture, got " + DescribeJson(textureName);
                // Properties are set as they are read, so those ahead of a bad one are already in
                // the material when the error returns.
                material.SetTexture(property, texture);
            }
            return "";
        },
        [](const Material&) { return std::string(); });
}

} // namespace

void RegisterGraphics(ComponentRegistry& registry)
{
    registry.Add(SpriteRenderer::Description());
    registry.Add(Camera::Description());
    // Textures before materials, which name them.
    registry.AddAssetSection("sprites", LoadSprites);
    registry.AddAssetSection("textures", LoadTextures);
    registry.AddAssetSection("materials", LoadMaterials);
}

} // namespace Platform
