#pragma once
// Pictures loaded by resource name from one folder of the content, and freed again once
// nothing holds them.
//
// A resource name is a path inside the resources folder without its extension: "hair_bob"
// stands for the first of hair_bob.svg, hair_bob.png and hair_bob.jpg there. Its sprite covers
// the whole picture, pivot in the middle. Loading the same name again gives the same sprites
// until they are unloaded. A sprite counts as held while anything besides this store keeps a
// reference to it (a renderer, an image, a field); UnloadUnusedAssets forgets every resource
// none of whose sprites is held, and hands its texture to the backend to free.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Sprite.h"

namespace Platform {

class Resources {
public:
    // `contentDir`: where textures are found; `folder`: the resources folder inside it.
    Resources(std::string contentDir, std::string folder);

    // Every sprite stored under `name` (one per picture); empty when there is none. A name that
    // would leave the resources folder loads nothing and logs a warning.
    std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view name);
    // The first of them, or none.
    std::shared_ptr<Sprite> LoadSprite(std::string_view name);

    // Forgets every loaded resource that nothing holds. Returns how many went.
    size_t UnloadUnusedAssets();

    // For the backend, once a frame: the textures of resources unloaded since the last call.
    std::vector<std::string> TakeUnloadedTextures();

    // Bookkeeping, for backends, tests and benchmarks.
    bool IsLoaded(std::string_view name) const { return loaded_.count(std::string(name)) != 0; }
    size_t LoadedCount() const { return loaded_.size(); }
    size_t LoadQueries() const { return queries_; }
    size_t UnloadRuns() const { return unloadRuns_; }
    float pixelsPerUnit = 100; // of every resource sprite

private:
    std::string contentDir_;
    std::string folder_;
    std::map<std::string, std::vector<std::shared_ptr<Sprite>>> loaded_;
    std::set<std::string> missing_; // names asked for that have no picture
    std::vector<std::string> unloadedTextures_;
    size_t queries_ = 0;
    size_t unloadRuns_ = 0;
};

// False for a name that would leave the resources folder: empty, absolute, with a ".." part,
// a backslash or a NUL byte.
bool IsResourceNameInside(std::string_view name);

} // namespace Platform
