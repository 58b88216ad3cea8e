/*
 * Opens the font on first use of a pixel size and keeps it open until destruction; the measuring
 * methods all go through Font and give 0 when it returns null.
 */
#include "platform/backends/sdl/SdlFontMetrics.h"

#include <algorithm>

#include "platform/runtime/Log.h"

namespace Platform {

// SDL_ttf counts its starts, so this and the window may both start it.
SdlFontMetrics::SdlFontMetrics(std::string fontPath) : fontPath_(std::move(fontPath)), started_(TTF_Init() == 0) {}

SdlFontMetrics::~SdlFontMetrics()
{
    // Fonts are closed first, as TTF_Quit may shut down the library they need; it is called only
    // to balance a start that succeeded.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (started_) TTF_Quit();
}

TTF_Font* SdlFontMetrics::Font(int pixelSize)
{
    if (failed_ || pixelSize <= 0) return nullptr;
    // Larger sizes share the 512 font: asked for 600, Width gives the width at 512, not scaled up.
    pixelSize = std::min(pixelSize, 512);
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    // SDL_ttf sizes are points at 72 dpi: one point a pixel.
    TTF_Font* font = started_ ? TTF_OpenFont(fontPath_.c_str(), pixelSize) : nullptr;
    if (!font) {
        // One failure holds for every later call, even for sizes already open, so the error is
        // logged once.
        failed_ = true;
        Log::Error("cannot load the font " + fontPath_ + ": " + TTF_GetError() + " (texts are not drawn)");
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

int SdlFontMetrics::Width(const std::string& text, int pixelSize)
{
    TTF_Font* font = Font(pixelSize);
    int w = 0, h = 0;
    // Text that SDL_ttf fails to measure counts as 0 wide, like empty text.
    return !font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 ? 0 : w;
}

int SdlFontMetrics::Height(int pixelSize)
{
    TTF_Font* font = Font(pixelSize);
    return font ? TTF_FontHeight(font) : 0;
}

int SdlFontMetrics::LineSkip(int pixelSize)
{
    TTF_Font* font = Font(pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

} // namespace Platform
