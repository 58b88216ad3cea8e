#pragma once
// UI texts drawn by the page's canvas in the game's own font, laid out by the shared
// LayOutText with the canvas's measures; one picture per text, size range, box, colour and
// alignment, let go when not drawn for a while.

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/graphics/TextLayout.h"
#include "platform/graphics/drawing/PictureSource.h"

namespace Platform {

class WebFontMetrics : public FontMetrics {
public:
    int Width(const std::string& text, int pixelSize) override;
    int Height(int pixelSize) override;
    int LineSkip(int pixelSize) override;

private:
    std::map<std::pair<std::string, int>, int> widths_; // measuring crosses into the page: kept
    std::unordered_map<int, int> heights_;
};

class WebText : public TextSource {
public:
    ~WebText() override;
    TextPicture Get(const std::string& text, const TextFit& fit, Rgba8 colour, LineAlignment lines) override;
    void EndFrame();
    size_t MadeCount() const { return made_; }
    FontMetrics& Metrics() { return font_; }

private:
    using Key = std::tuple<std::string, int, int, int, int, uint32_t, int>;
    struct Entry {
        TextPicture text;
        uint64_t lastUsed = 0;
    };
    WebFontMetrics font_;
    std::map<Key, Entry> pictures_;
    uint64_t frame_ = 0;
    size_t made_ = 0;
};

} // namespace Platform
