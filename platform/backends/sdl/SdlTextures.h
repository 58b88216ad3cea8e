#pragma once
// Sprite textures, each image loaded once and shared. SVG art is rasterised at the size it is
// drawn: at the largest size asked for so far, again when it is drawn notably larger.

#include <SDL.h>

#include <string>
#include <unordered_map>

namespace Platform {

struct TextureView {
    SDL_Texture* texture = nullptr; // none when the image is missing or broken
    float rasterScale = 1;          // texture pixels per pixel of the image's own size
    int width = 0, height = 0;      // the image's own size, which sprite rectangles are in
};

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, std::string contentDir);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // `scale`: how many screen pixels one pixel of the image will cover. A file that cannot be
    // read logs one error naming it and gives an empty view from then on.
    TextureView Get(const std::string& path, float scale);
    size_t RasterCount() const { return rasterCount_; }
    // Frees the texture of `path` and what was kept to make it; drawing it again loads it anew.
    void Release(const std::string& path);
    size_t ResidentCount() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        bool failed = false;
        bool svg = false;
        std::string bytes; // SVG source, kept for rasterising again
        int width = 0, height = 0;
        float rasterScale = 1;
        float largestScale = 1; // the renderer's largest texture allows no more
    };
    void Load(const std::string& path, Entry& entry);
    bool Rasterise(const std::string& path, Entry& entry, float scale);
    void Fail(const std::string& path, Entry& entry, const std::string& why);

    SDL_Renderer* renderer_;
    std::string contentDir_;
    int maxTextureSize_ = 4096;
    size_t rasterCount_ = 0;
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace Platform
