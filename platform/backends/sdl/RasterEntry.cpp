/*
 * Checks stored rasters of SVG drawings and rewrites an SVG so that it draws one rectangle of its
 * raster. A stored entry is a header followed directly by packed rows of four bytes a pixel. The
 * header check compares identity and sizes, and the full check also hashes the pixels. Cropping
 * reads the root tag's size and box, strips the attributes it replaces and writes a new root
 * around the unchanged drawing. The functions outside the anonymous namespace that return false
 * leave their output arguments as they were.
 */
#include "platform/backends/sdl/RasterEntry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Platform {
namespace {

constexpr char Magic[4] = {'D', 'R', 'S', 'P'};
// Compared for equality on reading, so raising it makes entries of every other version be refused.
// Raise it whenever the header or the meaning of the pixels changes.
constexpr uint32_t Version = 2; // 2: the opacity of the inside apart

// Digits of a plain number attribute, e.g. width="96" or width="96px".
bool Attribute(const std::string& tag, const char* name, int& out)
{
    size_t at = 0;
    const size_t length = std::strlen(name);
    while ((at = tag.find(name, at)) != std::string::npos) {
        // The name must start a word, or "stroke-width" would be taken for "width".
        bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + length;
        at = p;
        if (!wordStart || p + 1 >= tag.size() || tag[p] != '=' || (tag[p + 1] != '"' && tag[p + 1] != '\'')) continue;
        const char quote = tag[p + 1];
        size_t end = tag.find(quote, p + 2);
        if (end == std::string::npos) return false;
        std::string value = tag.substr(p + 2, end - p - 2);
        if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
        // At most six digits, so std::stoi cannot overflow. A fraction or another unit is refused:
        // "96px" gives 96, "96.5" and "50%" give false.
        if (value.empty() || value.size() > 6 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        out = std::stoi(value);
        return out > 0;
    }
    return false;
}

// Removes name="..." from a tag; false when it is there but cut off.
bool EraseAttribute(std::string& tag, const char* name)
{
    const size_t length = std::strlen(name);
    for (size_t at = 0; (at = tag.find(name, at)) != std::string::npos;) {
        bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + length;
        if (!wordStart || p + 1 >= tag.size() || tag[p] != '=' || (tag[p + 1] != '"' && tag[p + 1] != '\'')) {
            at = p;
            continue;
        }
        size_t end = tag.find(tag[p + 1], p + 2);
        if (end == std::string::npos) return false;
        // Takes the space before the name along with the closing quote. In ` width="96"
        // height="50"` the name is at 1 and the closing quote at 10, so 11 characters go and `
        // height="50"` stays, still starting with its space.
        tag.erase(at - 1, end + 2 - at);
        // Goes on from the gap, so a repeated attribute is removed as well.
        at = at - 1;
    }
    return true;
}

// The root's viewBox="x y w h"; false when missing or not four numbers of a positive size.
bool ReadViewBox(const std::string& tag, double box[4])
{
    for (size_t at = 0; (at = tag.find("viewBox=", at)) != std::string::npos; at += 8) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1])) || at + 9 >= tag.size()) continue;
        const char quote = tag[at + 8];
        if (quote != '"' && quote != '\'') return false;
        size_t end = tag.find(quote, at + 9);
        if (end == std::string::npos) return false;
        std::string value = tag.substr(at + 9, end - at - 9);
        // Commas become spaces because strtod skips only white space: "0,0,96,48" reads like "0 0
        // 96 48".
        std::replace(value.begin(), value.end(), ',', ' ');
        const char* p = value.c_str();
        for (int i = 0; i < 4; ++i) {
            char* next = nullptr;
            box[i] = std::strtod(p, &next);
            if (next == p || !std::isfinite(box[i])) return false;
            p = next;
        }
        return box[2] > 0 && box[3] > 0;
    }
    return false;
}

} // namespace

uint64_t RasterPixelHash(const uint8_t* pixels, int width, int height, size_t pitch)
{
    // The size seeds the hash, so the same bytes laid out as 2x8 and as 4x4 pixels start from
    // different values.
    uint64_t h = 0x9e3779b97f4a7c15ull ^ (uint64_t(uint32_t(width)) << 32 | uint32_t(height));
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        // Only the row's own bytes are hashed, not the padding up to `pitch`, so a padded surface
        // and the packed rows of a file give the same result.
        const uint8_t* p = pixels + size_t(y) * pitch;
        size_t i = 0;
        for (; i + 8 <= row; i += 8) {
            uint64_t word;
            // memcpy because a row need not be aligned for a 64-bit read. The word is in the
            // machine's byte order, so the hash is too.
            std::memcpy(&word, p + i, 8);
            h = (h ^ word) * 0x100000001b3ull;
            h ^= h >> 29;
        }
        // Rows are multiples of four bytes, so this handles the last pixel of an odd width.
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
    // Bits other than these two flags are dropped before they reach the header.
    h.opaque = opacity & (OpaqueAll | OpaqueInside);
    h.pixelHash = pixelHash;
    return h;
}

// `bytes` may be just the start of the file, while `fileSize` is the size of the whole of it. The
// pixels are not looked at here; ParseRasterEntry does that.
bool ParseRasterEntryHeader(std::string_view bytes, size_t fileSize, uint64_t contentHash, int askedWidth, int askedHeight,
                            RasterEntryHeader& header)
{
    if (bytes.size() < sizeof header || fileSize < sizeof header) return false;
    RasterEntryHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    // The sides are bounded before they are multiplied for the size check below. A 10x5 raster
    // must have exactly 200 bytes after the header.
    if (std::memcmp(h.magic, Magic, 4) != 0 || h.version != Version || h.contentHash != contentHash || h.askedWidth != askedWidth ||
        h.askedHeight != askedHeight || h.width <= 0 || h.height <= 0 || h.width > LargestRasterSide || h.height > LargestRasterSide)
        return false;
    // Exactly the pixels: a file cut short or grown is not trusted.
    if (fileSize - sizeof h != size_t(h.width) * 4 * size_t(h.height)) return false;
    header = h;
    return true;
}

// Here `bytes` must be the whole file, since its length also serves as the file size. The cheap
// header checks come first and prove that all the rows are there before the hash reads them.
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
    size_t start = svg.find("<svg");
    if (start == std::string::npos) return false;
    size_t end = svg.find('>', start);
    if (end == std::string::npos) return false;
    std::string tag = svg.substr(start + 4, end - start - 4);
    // Read into locals so that a tag with a width but no usable height changes neither output.
    int w = 0, h = 0;
    if (!Attribute(tag, "width", w) || !Attribute(tag, "height", h)) return false;
    width = w;
    height = h;
    return true;
}

} // namespace Platform

namespace Platform {

// `x`, `y`, `w` and `h` are pixels of the raster that would be `fullWidth` by `fullHeight`; the
// new root has the size `w` by `h`.
bool CropSvg(const std::string& svg, int fullWidth, int fullHeight, int x, int y, int w, int h, std::string& out)
{
    int svgWidth = 0, svgHeight = 0;
    if (fullWidth <= 0 || fullHeight <= 0 || w <= 0 || h <= 0 || !ReadSvgSize(svg, svgWidth, svgHeight)) return false;
    const size_t start = svg.find("<svg");
    size_t end = svg.find('>', start);
    // A self-closing root has no content to draw.
    if (end == std::string::npos || svg[end - 1] == '/') return false;
    std::string tag = svg.substr(start + 4, end - start - 4);
    // Without a viewBox one drawing unit is one unit of the root's width and height.
    double box[4] = {0, 0, double(svgWidth), double(svgHeight)};
    if (tag.find("viewBox=") != std::string::npos && !ReadViewBox(tag, box)) return false;
    // The new root brings its own copies of these, and an attribute given twice is not well-formed
    // XML.
    if (!EraseAttribute(tag, "width") || !EraseAttribute(tag, "height") || !EraseAttribute(tag, "viewBox") ||
        !EraseAttribute(tag, "preserveAspectRatio"))
        return false;
    // The whole raster is drawn at one scale, the smaller of the two, from the top left;
    // a box of another shape than the size would also be fitted, which is not followed here.
    if (std::abs(box[2] * svgHeight - box[3] * svgWidth) > 1e-6 * box[2] * svgHeight) return false;
    // For a 100x50 drawing with the box "0 0 200 100" and a full raster of 400x200 the scale is 4,
    // and one pixel is 200 / (100 * 4) = 0.5 units. The part at 100,40 of 64x32 pixels then gets
    // the box "50 20 32 16".
    const double scale = std::min(double(fullWidth) / svgWidth, double(fullHeight) / svgHeight);
    // Drawing units per raster pixel, as the whole raster has them; the part's own box is not
    // fitted again by the reader.
    const double ux = box[2] / (svgWidth * scale), uy = box[3] / (svgHeight * scale);
    char root[256];
    std::snprintf(root, sizeof root, "<svg width=\"%d\" height=\"%d\" viewBox=\"%.9g %.9g %.9g %.9g\" preserveAspectRatio=\"none\"", w, h,
                  box[0] + x * ux, box[1] + y * uy, w * ux, h * uy);
    // `out` must not be the same string as `svg`, which is still copied from below.
    out.clear();
    out.reserve(svg.size() + 64);
    // What is left of the tag still begins with its white space, so it can follow the new
    // attributes directly. `end` is at the '>', which closes the root again.
    out.append(svg, 0, start).append(root).append(tag).append(svg, end, std::string::npos);
    return true;
}

} // namespace Platform
