#include "platform/backends/sdl/SdlTextures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/runtime/Log.h"

namespace Platform {
namespace {

bool EndsWithSvg(const std::string& path)
{
    if (path.size() < 4) return false;
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return end == ".svg";
}

// Steps of a quarter so that a zooming camera re-rasterises a few times, not every frame.
float RasterStep(float scale) { return std::ceil(scale * 4) / 4; }

} // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir))
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    maxTextureSize_ = std::min(maxTextureSize_, 4096);
}

TextureCache::~TextureCache()
{
    for (auto& [path, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

TextureView TextureCache::Get(const std::string& path, float scale)
{
    auto [it, added] = entries_.try_emplace(path);
    Entry& entry = it->second;
    if (added) Load(path, entry);
    if (entry.failed) return {};
    // Drawn smaller than rasterised is fine; notably larger gets a sharper copy.
    if (entry.svg && scale > entry.rasterScale * 1.1f) {
        float target = std::min(RasterStep(scale), entry.largestScale);
        if (target > entry.rasterScale && !Rasterise(path, entry, target)) entry.largestScale = entry.rasterScale;
    }
    return {entry.texture, entry.rasterScale, entry.width, entry.height};
}

void TextureCache::Release(const std::string& path)
{
    auto it = entries_.find(path);
    if (it == entries_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    entries_.erase(it);
}

void TextureCache::Fail(const std::string& path, Entry& entry, const std::string& why)
{
    entry.failed = true;
    Log::Error("cannot load the image " + contentDir_ + "/" + path + ": " + why);
}

void TextureCache::Load(const std::string& path, Entry& entry)
{
    std::string file = contentDir_ + "/" + path;
    entry.svg = EndsWithSvg(path);
    if (entry.svg) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return Fail(path, entry, "cannot open the file");
        std::stringstream bytes;
        bytes << in.rdbuf();
        entry.bytes = bytes.str();
        (void)Rasterise(path, entry, 1);
        return;
    }
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) return Fail(path, entry, IMG_GetError());
    entry.width = surface->w;
    entry.height = surface->h;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!entry.texture) return Fail(path, entry, SDL_GetError());
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    ++rasterCount_;
}

bool TextureCache::Rasterise(const std::string& path, Entry& entry, float scale)
{
    SDL_RWops* source = SDL_RWFromConstMem(entry.bytes.data(), int(entry.bytes.size()));
    if (!source) {
        if (!entry.texture) Fail(path, entry, SDL_GetError());
        return false;
    }
    // The first look, at the drawing's own size, tells the size sprite rectangles are measured in.
    const bool first = entry.width == 0;
    SDL_Surface* surface = first ? IMG_LoadSVG_RW(source)
                                 : IMG_LoadSizedSVG_RW(source, std::max(1, int(std::lround(float(entry.width) * scale))),
                                                       std::max(1, int(std::lround(float(entry.height) * scale))));
    SDL_RWclose(source);
    if (!surface || surface->w <= 0 || surface->h <= 0) {
        if (!entry.texture) Fail(path, entry, surface ? "the drawing has no size" : IMG_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    if (first) {
        entry.width = surface->w;
        entry.height = surface->h;
        entry.largestScale = float(maxTextureSize_) / float(std::max(surface->w, surface->h));
    }
    float rasterScale = first ? 1 : float(surface->w) / float(entry.width);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        if (!entry.texture) Fail(path, entry, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = texture;
    entry.rasterScale = rasterScale;
    ++rasterCount_;
    return true;
}

} // namespace Platform
