#pragma once
// The pictures and texts of a draw list built without a window: sizes read from the files'
// headers, no pixels made. Each picture's handle stands for its path and raster size, so that
// a test sees a picture's key and the size it would be drawn at.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/drawing/PictureSource.h"

namespace Platform {

class HeadlessPictures : public PictureSource {
public:
    explicit HeadlessPictures(std::string contentDir) : contentDir_(std::move(contentDir)) {}
    bool Size(const std::string& path, int& width, int& height) override;
    void RasterSize(const std::string& path, float scale, int& width, int& height, bool part = false) override;
    // What a phone's GPU holds at least.
    int MaxTextureSize() const override { return 4096; }
    void Request(const std::string&, int, int, RasterCrop = {}, Ask = Ask::Soon, RasterCrop = {}) override {}
    void Prefetch(const std::string&, int, int, RasterCrop = {}) override {}
    // Always the size asked for: nothing needs to be made.
    PictureView Get(const std::string& path, int width, int height, Ask ask, RasterCrop crop = {}, RasterCrop seen = {}) override;

private:
    struct Known {
        bool read = false, scalable = false;
        int width = 0, height = 0;
    };
    const Known& Find(const std::string& path);
    std::string contentDir_;
    std::map<std::string, Known, std::less<>> known_;
};

// Texts measured with a fixed advance per character, a documented neutral value: about what a
// sans-serif font's average glyph takes. Wrapping and best fit work as in a window.
class HeadlessTexts : public TextSource {
public:
    TextPicture Get(const std::string& text, const TextFit& fit, Rgba8 colour, LineAlignment lines) override;

private:
    using Key = std::tuple<std::string, int, int, int, int, uint32_t, int>;
    std::map<Key, TextPicture> made_;
};

} // namespace Platform
