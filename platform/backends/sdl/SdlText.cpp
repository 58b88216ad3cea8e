#include "platform/backends/sdl/SdlText.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/Log.h"

namespace Platform {
namespace {

constexpr uint64_t KeepFrames = 300;

uint32_t Pack(Rgba8 c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

// A piece of one line in one colour.
struct Piece {
    std::string text;
    Rgba8 colour;
};
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};

int Measure(TTF_Font* font, const std::string& text)
{
    int w = 0, h = 0;
    return text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 ? 0 : w;
}

// Greedy wrapping word by word; a word keeps the spaces after it, which may hang past the edge.
std::vector<Line> LayOut(TTF_Font* font, const std::vector<TextRun>& runs, int wrapWidth)
{
    std::vector<Line> lines(1);
    auto add = [&](const std::string& word, Rgba8 colour) {
        Line* line = &lines.back();
        size_t visible = word.find_last_not_of(' ');
        int wordWidth = Measure(font, word);
        int visibleWidth = visible == std::string::npos ? 0 : Measure(font, word.substr(0, visible + 1));
        if (wrapWidth > 0 && !line->pieces.empty() && line->width + visibleWidth > wrapWidth) {
            lines.emplace_back();
            line = &lines.back();
        }
        if (!line->pieces.empty() && line->pieces.back().colour == colour)
            line->pieces.back().text += word;
        else
            line->pieces.push_back({word, colour});
        line->width += wordWidth;
    };
    for (const TextRun& run : runs) {
        size_t start = 0;
        while (start < run.text.size()) {
            size_t newline = run.text.find('\n', start);
            size_t stop = std::min(newline, run.text.size());
            // Words are cut after their trailing spaces.
            size_t wordStart = start;
            for (size_t i = start; i < stop; ++i)
                if (run.text[i] == ' ' && (i + 1 == stop || run.text[i + 1] != ' ')) {
                    add(run.text.substr(wordStart, i + 1 - wordStart), run.colour);
                    wordStart = i + 1;
                }
            if (wordStart < stop) add(run.text.substr(wordStart, stop - wordStart), run.colour);
            if (newline == std::string::npos) break;
            lines.emplace_back();
            start = newline + 1;
        }
    }
    // Trailing spaces do not count towards alignment; widths are measured again as drawn.
    for (Line& line : lines) {
        if (line.pieces.empty()) continue;
        std::string& last = line.pieces.back().text;
        size_t keep = last.find_last_not_of(' ');
        last.resize(keep == std::string::npos ? 0 : keep + 1);
        line.width = 0;
        for (const Piece& piece : line.pieces) line.width += Measure(font, piece.text);
    }
    return lines;
}

} // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath) : renderer_(renderer), fontPath_(std::move(fontPath)) {}

TextCache::~TextCache()
{
    for (auto& [key, entry] : textures_)
        if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize)
{
    if (fontFailed_) return nullptr;
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // SDL_ttf sizes are points at 72 dpi: one point a pixel.
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        fontFailed_ = true;
        Log::Error("cannot load the font " + fontPath_ + ": " + TTF_GetError() + " (texts are not drawn)");
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

TextTexture TextCache::Get(const std::string& text, int pixelSize, Rgba8 colour, int wrapWidth, LineAlignment lines)
{
    if (text.empty() || pixelSize <= 0) return {};
    pixelSize = std::min(pixelSize, 512);
    auto it = textures_.find(KeyView{text, pixelSize, Pack(colour), wrapWidth, int(lines)});
    if (it == textures_.end())
        it = textures_.emplace(Key{text, pixelSize, Pack(colour), wrapWidth, int(lines)},
                               Entry{Render(text, pixelSize, colour, wrapWidth, lines)}).first;
    it->second.lastUsed = frame_;
    return it->second.text;
}

void TextCache::EndFrame()
{
    ++frame_;
    std::erase_if(textures_, [&](auto& item) {
        if (frame_ - item.second.lastUsed <= KeepFrames) return false;
        if (item.second.text.texture) SDL_DestroyTexture(item.second.text.texture);
        return true;
    });
}

TextTexture TextCache::Render(const std::string& text, int pixelSize, Rgba8 colour, int wrapWidth, LineAlignment alignment)
{
    TTF_Font* font = Font(pixelSize);
    if (!font) return {};
    std::vector<Line> lines = LayOut(font, ParseColourMarkup(text, colour), wrapWidth);
    int width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    const int lineSkip = TTF_FontLineSkip(font);
    const int height = TTF_FontHeight(font) + lineSkip * int(lines.size() - 1);
    if (width <= 0 || height <= 0) return {};
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return {};
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 0, 0, 0, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = alignment == LineAlignment::Left ? 0 : alignment == LineAlignment::Right ? width - line.width : (width - line.width) / 2;
        for (const Piece& piece : line.pieces) {
            if (piece.text.empty()) continue;
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), {piece.colour.r, piece.colour.g, piece.colour.b, piece.colour.a});
            if (!glyphs) continue;
            // Copied as they are: the canvas starts transparent.
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, int(i) * lineSkip, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, canvas, &at);
            x += glyphs->w;
            SDL_FreeSurface(glyphs);
        }
    }
    TextTexture result{SDL_CreateTextureFromSurface(renderer_, canvas), width, height};
    ++made_;
    SDL_FreeSurface(canvas);
    if (result.texture) {
        SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(result.texture, SDL_ScaleModeLinear);
    }
    return result;
}

} // namespace Platform
