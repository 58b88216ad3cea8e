/*
 * Answers size and view requests for pictures and texts from two caches that only grow. Find fills
 * the picture cache from the file's header the first time Size or RasterSize names a path; Get
 * only looks there, so it gives an empty view for a path neither has asked about. Texts are laid
 * out on first request with the fixed metrics below.
 */
#include "platform/backends/headless/HeadlessPictures.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/graphics/Recolour.h"
#include "platform/graphics/drawing/PictureSizes.h"
#include "platform/graphics/drawing/RasterEntry.h"
#include "platform/resources/ImageSize.h"
#include "platform/runtime/Log.h"

namespace Platform {
namespace {

class FixedAdvance : public FontMetrics {
public:
    // Eleven twentieths of the pixel size per code point; the 10 added before dividing rounds to
    // the nearest pixel. Three code points at size 20 give (660 + 10) / 20 = 33.
    int Width(const std::string& text, int pixelSize) override
    {
        // Code points, not bytes: a UTF-8 continuation byte adds nothing.
        int count = 0;
        for (unsigned char c : text) count += (c & 0xC0) != 0x80;
        return (count * pixelSize * 11 + 10) / 20;
    }
    int Height(int pixelSize) override { return (pixelSize * 23 + 10) / 20; }
    int LineSkip(int pixelSize) override { return (pixelSize * 24 + 10) / 20; }
};

} // namespace

const HeadlessPictures::Known& HeadlessPictures::Find(const std::string& path)
{
    auto it = known_.find(path);
    if (it != known_.end()) return it->second;
    // The entry is made before the file is opened, so a failure is remembered too: it stays unread
    // with size 0, and the error is logged once per path.
    Known& k = known_[path];
    std::vector<ColourSwap> swaps;
    const std::string file = contentDir_ + "/" + SplitRecolouredTexturePath(path, swaps);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    if (in) bytes << in.rdbuf();
    std::optional<ImageSize> size = in ? ReadImageSize(bytes.str()) : std::nullopt;
    if (!size) {
        Log::Error("cannot load the image " + file + ": " + (in ? "not a picture of a known size" : "cannot open the file"));
        return k;
    }
    k.read = true;
    k.scalable = IsSvgPath(file);
    // As a rasteriser rounds a fractional size.
    k.width = std::max(1, int(size->width + 0.5f));
    k.height = std::max(1, int(size->height + 0.5f));
    return k;
}

bool HeadlessPictures::Size(const std::string& path, int& width, int& height)
{
    const Known& k = Find(path);
    width = k.width;
    height = k.height;
    return k.read;
}

void HeadlessPictures::RasterSize(const std::string& path, float scale, int& width, int& height, bool part)
{
    const Known& k = Find(path);
    if (!k.read) {
        width = height = 0;
        return;
    }
    PictureRasterSize(k.width, k.height, k.scalable, scale, part ? LargestRasterSide : MaxTextureSize(), width, height);
}

PictureView HeadlessPictures::Get(const std::string& path, int width, int height, Ask, RasterCrop crop, RasterCrop)
{
    auto it = known_.find(path);
    if (it == known_.end() || !it->second.read) return {};
    const Known& k = it->second;
    // A picture that does not scale is given whole at its own size, whatever size or crop was
    // asked for.
    if (!k.scalable) width = k.width, height = k.height, crop = {};
    PictureView view;
    // Any handle but 0 will do: the path is the picture's key.
    view.picture = reinterpret_cast<PictureHandle>(&it->first);
    view.width = k.width;
    view.height = k.height;
    view.rasterWidth = width;
    view.rasterHeight = height;
    // A crop of width 0 means the whole raster.
    view.textureWidth = crop.w > 0 ? crop.w : width;
    view.textureHeight = crop.w > 0 ? crop.h : height;
    view.cropX = crop.x;
    view.cropY = crop.y;
    view.exact = true;
    return view;
}

TextPicture HeadlessTexts::Get(const std::string& text, const TextFit& fit, Rgba8 colour, LineAlignment lines)
{
    const uint32_t packed = uint32_t(colour.r) << 24 | uint32_t(colour.g) << 16 | uint32_t(colour.b) << 8 | colour.a;
    // The alignment does not reach the layout, but it is in the key, so the same text aligned
    // otherwise gets its own handle.
    Key key{text, fit.fontSize, fit.minFontSize, fit.width, fit.height, packed, int(lines)};
    auto it = made_.find(key);
    if (it != made_.end()) return it->second;
    FixedAdvance font;
    TextBlock block = LayOutText(font, text, colour, fit);
    TextPicture picture;
    if (block.width > 0 && block.height > 0) {
        // Entries are not removed, so the count before this insertion plus one is unique and not
        // 0. A text with an empty block keeps the default picture, and is stored as well.
        picture.picture = PictureHandle(made_.size() + 1);
        picture.width = block.width;
        picture.height = block.height;
        picture.pixelSize = block.pixelSize;
    }
    return made_.emplace(std::move(key), picture).first->second;
}

} // namespace Platform
