#pragma once
// One font file opened with SDL_ttf at each pixel size asked for, and measured as it draws.
// Needs no window: the text fit checks measure with it headless.

#include <SDL_ttf.h>

#include <map>
#include <string>

#include "platform/graphics/TextLayout.h"

namespace Platform {

class SdlFontMetrics : public FontMetrics {
public:
    explicit SdlFontMetrics(std::string fontPath);
    ~SdlFontMetrics() override;
    SdlFontMetrics(const SdlFontMetrics&) = delete;
    SdlFontMetrics& operator=(const SdlFontMetrics&) = delete;

    // The font at a size, or null (with one error) when the file cannot be opened.
    TTF_Font* Font(int pixelSize);

    int Width(const std::string& text, int pixelSize) override;
    int Height(int pixelSize) override;
    int LineSkip(int pixelSize) override;

private:
    std::string fontPath_;
    bool started_ = false;
    bool failed_ = false;
    std::map<int, TTF_Font*> fonts_;
};

} // namespace Platform
