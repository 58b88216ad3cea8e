/*
 * Loads pictures by resource name, shares the sprites made for them, and forgets those that nobody
 * else holds. LoadAllSprites checks the name, then looks among the loaded and the missing names
 * before it touches the disk. UnloadUnusedAssets drops unheld entries and queues their texture
 * paths, which TakeUnloadedTextures hands over once.
 */
#include "platform/resources/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/resources/ImageSize.h"
#include "platform/runtime/Log.h"

namespace Platform {
namespace {

// The name as it can be shown in a log line.
std::string Printable(std::string_view name)
{
    std::string out;
    for (char c : name) {
        if (c == '\0')
            out += "\\0";
        else if (uint8_t(c) < 0x20)
            out += '?';
        else
            out += c;
    }
    return out;
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return !in.bad();
}

} // namespace

bool IsResourceNameInside(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        // Whole parts between slashes are compared, so "a..b" is allowed while "a/../b" is not.
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        // After the last part this becomes one more than the length, which ends the loop.
        start = end + 1;
    }
    return true;
}

Resources::Resources(std::string contentDir, std::string folder) : contentDir_(std::move(contentDir)), folder_(std::move(folder))
{
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(std::string_view name)
{
    // Counts every request, including refused names and those answered from memory.
    ++queries_;
    if (!IsResourceNameInside(name)) {
        Log::Warning("cannot load the resource \"" + Printable(name) + "\": the name leaves the resources folder");
        return {};
    }
    std::string key(name);
    if (auto it = loaded_.find(key); it != loaded_.end()) return it->second;
    // A name once found missing stays so for the life of this store, even if its file appears
    // later; this spares repeated disk reads.
    if (missing_.count(key)) return {};
    for (const char* extension : {".svg", ".png", ".jpg"}) {
        std::string texture = folder_ + "/" + key + extension;
        std::string bytes;
        // The file is opened under the content folder, but the sprite keeps the path relative to
        // it, as Sprite::texture requires.
        if (!ReadFile(contentDir_ + "/" + texture, bytes)) continue;
        std::optional<ImageSize> size = ReadImageSize(bytes);
        if (!size) {
            Log::Warning("cannot load the resource \"" + key + "\": " + contentDir_ + "/" + texture +
                         " is not a picture of a known size");
            // An unusable picture ends the search instead of trying the next extension. The name
            // then joins the missing ones, so the warning is not logged again for it.
            break;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = key;
        sprite->texture = texture;
        sprite->rect = {0, 0, size->width, size->height};
        sprite->pixelsPerUnit = pixelsPerUnit;
        return loaded_[key] = {sprite};
    }
    missing_.insert(key);
    return {};
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view name)
{
    // This local copy of the list holds references of its own, which are gone once the function
    // returns and so do not keep the sprite from being unloaded.
    std::vector<std::shared_ptr<Sprite>> sprites = LoadAllSprites(name);
    return sprites.empty() ? nullptr : sprites.front();
}

size_t Resources::UnloadUnusedAssets()
{
    ++unloadRuns_;
    size_t count = 0;
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        bool held = false;
        // The map's own reference counts as one, so more than one means an outside holder. A
        // single held sprite keeps the whole resource.
        for (const auto& sprite : it->second) held = held || sprite.use_count() > 1;
        if (held) {
            ++it;
            continue;
        }
        // The paths must be copied before the erase, which destroys the sprites.
        for (const auto& sprite : it->second) unloadedTextures_.push_back(sprite->texture);
        it = loaded_.erase(it);
        ++count;
    }
    return count;
}

std::vector<std::string> Resources::TakeUnloadedTextures()
{
    std::vector<std::string> taken;
    // Swapping with an empty list clears the queue, so each path is handed out once.
    taken.swap(unloadedTextures_);
    return taken;
}

} // namespace Platform
