#pragma once
// UI texts rendered with SDL_ttf, colour tags and all, one texture per text, size, colour
// and wrap width. Textures not drawn for a while are let go, so changing texts don't pile up.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/backends/sdl/TextMarkup.h"

namespace Platform {

struct TextTexture {
    SDL_Texture* texture = nullptr; // none for an empty text or without the font
    int width = 0, height = 0;
};

enum class LineAlignment { Left, Centre, Right };

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::string fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Lines are wrapped at spaces to fit `wrapWidth` pixels (a longer word overflows).
    TextTexture Get(const std::string& text, int pixelSize, Rgba8 colour, int wrapWidth, LineAlignment lines);
    // Forgets textures that were not asked for during the last few hundred frames.
    void EndFrame();
    size_t Size() const { return textures_.size(); }
    size_t MadeCount() const { return made_; } // textures made so far

private:
    using Key = std::tuple<std::string, int, uint32_t, int, int>;
    // Looked up without copying the text: a steady frame allocates nothing.
    using KeyView = std::tuple<std::string_view, int, uint32_t, int, int>;
    struct Entry {
        TextTexture text;
        uint64_t lastUsed = 0;
    };
    TTF_Font* Font(int pixelSize);
    TextTexture Render(const std::string& text, int pixelSize, Rgba8 colour, int wrapWidth, LineAlignment lines);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    bool fontFailed_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry, std::less<>> textures_;
    uint64_t frame_ = 0;
    size_t made_ = 0;
};

} // namespace Platform
