#include "platform/graphics/drawing/RasterEntry.h"

#include "platform/resources/SvgRoot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {
namespace {

constexpr char Magic[4] = {'D', 'R', 'S', 'P'};
constexpr uint32_t Version = 2; // 2: the opacity of the inside apart

// Removes every name="..." from a tag, with the white space before it; false when one is there
// but its value is cut off.
bool EraseAttribute(std::string& tag, std::string_view name)
{
    while (std::optional<SvgAttribute> a = FindSvgAttribute(tag, name)) tag.erase(a->start - 1, a->end - a->start + 1);
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t eq = at + name.size();
        while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
        if (eq < tag.size() && tag[eq] == '=') return false;
    }
    return true;
}

} // namespace

uint64_t RasterPixelHash(const uint8_t* pixels, int width, int height, size_t pitch)
{
    uint64_t h = 0x9e3779b97f4a7c15ull ^ (uint64_t(uint32_t(width)) << 32 | uint32_t(height));
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = pixels + size_t(y) * pitch;
        size_t i = 0;
        for (; i + 8 <= row; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            h = (h ^ word) * 0x100000001b3ull;
            h ^= h >> 29;
        }
        for (; i < row; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    }
    return h;
}

RasterEntryHeader MakeRasterEntryHeader(uint64_t contentHash, int askedWidth, int askedHeight, int width, int height,
                                        uint32_t opacity, uint64_t pixelHash)
{
    RasterEntryHeader h{};
    std::memcpy(h.magic, Magic, 4);
    h.version = Version;
    h.contentHash = contentHash;
    h.askedWidth = askedWidth;
    h.askedHeight = askedHeight;
    h.width = width;
    h.height = height;
    h.opaque = opacity & (OpaqueAll | OpaqueInside);
    h.pixelHash = pixelHash;
    return h;
}

bool ParseRasterEntryHeader(std::string_view bytes, size_t fileSize, uint64_t contentHash, int askedWidth, int askedHeight,
                            RasterEntryHeader& header)
{
    if (bytes.size() < sizeof header || fileSize < sizeof header) return false;
    RasterEntryHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, Magic, 4) != 0 || h.version != Version || h.contentHash != contentHash || h.askedWidth != askedWidth ||
        h.askedHeight != askedHeight || h.width <= 0 || h.height <= 0 || h.width > LargestRasterSide || h.height > LargestRasterSide)
        return false;
    // Exactly the pixels: a file cut short or grown is not trusted.
    if (fileSize - sizeof h != size_t(h.width) * 4 * size_t(h.height)) return false;
    header = h;
    return true;
}

bool ParseRasterEntry(std::string_view bytes, uint64_t contentHash, int askedWidth, int askedHeight, RasterEntryHeader& header)
{
    RasterEntryHeader h;
    if (!ParseRasterEntryHeader(bytes, bytes.size(), contentHash, askedWidth, askedHeight, h)) return false;
    const size_t row = size_t(h.width) * 4;
    const auto* pixels = reinterpret_cast<const uint8_t*>(bytes.data()) + sizeof h;
    if (RasterPixelHash(pixels, h.width, h.height, row) != h.pixelHash) return false;
    header = h;
    return true;
}

bool ReadSvgSize(const std::string& svg, int& width, int& height)
{
    std::optional<SvgRoot> root = ReadSvgRoot(svg);
    if (!root || !root->width || !root->height) return false;
    // Whole pixels only: a drawing of another size is rasterised at its own to learn it.
    auto whole = [](double v) { return v >= 1 && v <= 999999 && v == std::floor(v); };
    if (!whole(*root->width) || !whole(*root->height)) return false;
    width = int(*root->width);
    height = int(*root->height);
    return true;
}

} // namespace Platform

namespace Platform {

bool CropSvg(const std::string& svg, int fullWidth, int fullHeight, int x, int y, int w, int h, std::string& out)
{
    int svgWidth = 0, svgHeight = 0;
    if (fullWidth <= 0 || fullHeight <= 0 || w <= 0 || h <= 0 || !ReadSvgSize(svg, svgWidth, svgHeight)) return false;
    std::optional<SvgRoot> root = ReadSvgRoot(svg);
    if (!root || root->selfClosing) return false;
    std::array<double, 4> box = {0, 0, double(svgWidth), double(svgHeight)};
    if (FindSvgAttribute(root->tag, "viewBox")) {
        if (!root->viewBox || !((*root->viewBox)[2] > 0) || !((*root->viewBox)[3] > 0)) return false;
        box = *root->viewBox;
    }
    std::string tag(root->tag);
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"})
        if (!EraseAttribute(tag, name)) return false;
    const size_t start = root->start, end = root->end;
    // The whole raster is drawn at one scale, the smaller of the two, from the top left;
    // a box of another shape than the size would also be fitted, which is not followed here.
    if (std::abs(box[2] * svgHeight - box[3] * svgWidth) > 1e-6 * box[2] * svgHeight) return false;
    const double scale = std::min(double(fullWidth) / svgWidth, double(fullHeight) / svgHeight);
    // Drawing units per raster pixel, as the whole raster has them; the part's own box is not
    // fitted again by the reader.
    const double ux = box[2] / (svgWidth * scale), uy = box[3] / (svgHeight * scale);
    char head[256];
    std::snprintf(head, sizeof head, "<svg width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"", w, h,
                  box[0] + x * ux, box[1] + y * uy, w * ux, h * uy);
    out.clear();
    out.reserve(svg.size() + 64);
    out.append(svg, 0, start).append(head).append(tag).append(svg, end, std::string::npos);
    return true;
}

} // namespace Platform
