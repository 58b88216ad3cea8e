/*
 * Renders laid-out text into one SDL texture per distinct request and reuses it while requests
 * keep coming. Get normalises the font sizes, looks the request up and calls Render only on a
 * miss. Each hit or miss stamps the entry with the current frame, and EndFrame, to be called once
 * per frame, advances that count and destroys entries whose stamp is too old.
 */
#include "platform/backends/sdl/SdlText.h"

#include "platform/backends/sdl/SdlDrawList.h"

#include <algorithm>
#include <vector>

namespace Platform {
namespace {

constexpr uint64_t KeepFrames = 300;

uint32_t Pack(Rgba8 c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath) : renderer_(renderer), font_(std::move(fontPath)) {}

// The renderer must still exist here, since destroying an SDL renderer frees its textures too.
TextCache::~TextCache()
{
    for (auto& [key, entry] : textures_)
        if (entry.text.picture) SDL_DestroyTexture(TextureOf(entry.text.picture));
}

TextPicture TextCache::Get(const std::string& text, const TextFit& asked, Rgba8 colour, LineAlignment lines)
{
    if (text.empty() || asked.fontSize <= 0) return {};
    TextFit fit = asked;
    // Clamped before the lookup, so requests for 600 and 512 share one entry.
    fit.fontSize = std::min(fit.fontSize, 512);
    fit.minFontSize = std::clamp(fit.minFontSize, 1, fit.fontSize);
    auto it = textures_.find(KeyView{text, fit.fontSize, fit.minFontSize, fit.width, fit.height, Pack(colour), int(lines)});
    // An empty result is stored as well, so a text that failed to render is not tried again in
    // every frame.
    if (it == textures_.end())
        it = textures_.emplace(Key{text, fit.fontSize, fit.minFontSize, fit.width, fit.height, Pack(colour), int(lines)},
                               Entry{Render(text, fit, colour, lines)}).first;
    it->second.lastUsed = frame_;
    return it->second.text;
}

void TextCache::EndFrame()
{
    ++frame_;
    std::erase_if(textures_, [&](auto& item) {
        // An entry last used in frame 10 stays through frame 310 and goes at 311; its handle is
        // dead from then on.
        if (frame_ - item.second.lastUsed <= KeepFrames) return false;
        if (item.second.text.picture) SDL_DestroyTexture(TextureOf(item.second.text.picture));
        return true;
    });
}

TextPicture TextCache::Render(const std::string& text, const TextFit& fit, Rgba8 colour, LineAlignment alignment)
{
    TextBlock block = LayOutText(font_, text, colour, fit);
    TTF_Font* font = font_.Font(block.pixelSize);
    if (!font || block.width <= 0 || block.height <= 0) return {};
    const int lineSkip = font_.LineSkip(block.pixelSize);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return {};
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    for (size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        // With a block 100 wide and a line of 60, x starts at 0, 40 or 20 for left, right or
        // centre.
        int x = alignment == LineAlignment::Left ? 0 : alignment == LineAlignment::Right ? block.width - line.width : (block.width - line.width) / 2;
        for (const TextPiece& piece : line.pieces) {
            if (piece.text.empty()) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), {piece.colour.r, piece.colour.g, piece.colour.b, piece.colour.a});
            if (!glyphs) continue;
            // Copied as they are: the canvas starts transparent.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, int(i) * lineSkip, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &at);
            // The next piece, perhaps in another colour, starts where this one's pixels end.
            x += glyphs->w;
            SDL_FreeSurface(glyphs);
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, canvas);
    ++made_;
    SDL_FreeSurface(canvas);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return {HandleOf(texture), block.width, block.height, block.pixelSize};
}

} // namespace Platform
