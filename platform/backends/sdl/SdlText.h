#pragma once
// UI texts rendered with SDL_ttf, colour tags and all, one texture per text, size range, box,
// colour and alignment. Textures not drawn for a while are let go, so changing texts don't pile up.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/backends/sdl/SdlFontMetrics.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/drawing/PictureSource.h"

namespace Platform {

class TextCache : public TextSource {
public:
    TextCache(SDL_Renderer* renderer, std::string fontPath);
    ~TextCache() override;
    FontMetrics& Metrics() { return font_; }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Laid out by LayOutText: wrapped at spaces to the box's width, shrunk to fit it.
    TextPicture Get(const std::string& text, const TextFit& fit, Rgba8 colour, LineAlignment lines) override;
    // Forgets textures that were not asked for during the last few hundred frames.
    void EndFrame();
    size_t Size() const { return textures_.size(); }
    size_t MadeCount() const { return made_; } // textures made so far

private:
    using Key = std::tuple<std::string, int, int, int, int, uint32_t, int>;
    // Looked up without copying the text: a steady frame allocates nothing.
    using KeyView = std::tuple<std::string_view, int, int, int, int, uint32_t, int>;
    struct Entry {
        TextPicture text;
        uint64_t lastUsed = 0;
    };
    TextPicture Render(const std::string& text, const TextFit& fit, Rgba8 colour, LineAlignment lines);

    SDL_Renderer* renderer_;
    SdlFontMetrics font_;
    std::map<Key, Entry, std::less<>> textures_;
    uint64_t frame_ = 0;
    size_t made_ = 0;
};

} // namespace Platform
