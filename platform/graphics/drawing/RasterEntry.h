#pragma once
// The disk cache's file format for one rasterised picture, without SDL: a fixed header, then
// the rows of ARGB pixels. Kept apart so that its reader can be fuzzed on its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// Which pixels are fully covered: all of them, or all but the last column and row, which a
// size rounded up to whole pixels may cover only in part.
constexpr uint32_t OpaqueAll = 1, OpaqueInside = 2;

// The longest side of a picture in the cache, and of the whole a part is cut from.
constexpr int32_t LargestRasterSide = 16384;

struct RasterEntryHeader {
    char magic[4];
    uint32_t version;
    uint64_t contentHash;
    int32_t askedWidth, askedHeight;
    int32_t width, height;
    uint32_t opaque; // OpaqueAll and OpaqueInside
    uint32_t reserved;
    uint64_t pixelHash;
};

// Eight bytes a step: a picture of a whole screen is checked in well under a millisecond.
uint64_t RasterPixelHash(const uint8_t* pixels, int width, int height, size_t pitch);

// The header for a picture of `width` x `height` asked for at `askedWidth` x `askedHeight`.
RasterEntryHeader MakeRasterEntryHeader(uint64_t contentHash, int askedWidth, int askedHeight, int width, int height,
                                        uint32_t opacity, uint64_t pixelHash);

// Checks an entry's header against this content and size and the file's length in bytes; the
// pixels after it are still to be checked against the header's pixel hash.
bool ParseRasterEntryHeader(std::string_view bytes, size_t fileSize, uint64_t contentHash, int askedWidth, int askedHeight,
                            RasterEntryHeader& header);

// Checks a whole entry: its header for this content and size, its length and its pixels. On
// success `header` is filled and the pixels are the bytes after it, rows without padding.
bool ParseRasterEntry(std::string_view bytes, uint64_t contentHash, int askedWidth, int askedHeight, RasterEntryHeader& header);

// The width and height attributes of an SVG's root element, in pixels; false when they are
// missing or not plain numbers (the caller then rasterises at the drawing's own size to learn it).
bool ReadSvgSize(const std::string& svg, int& width, int& height);

// The part x, y, w x h (top left origin) of the drawing rasterised at fullWidth x fullHeight,
// as a drawing of its own that rasterises at w x h to the very same pixels: the root's size and
// viewBox are rewritten. False when the root has no plain size to start from.
bool CropSvg(const std::string& svg, int fullWidth, int fullHeight, int x, int y, int w, int h, std::string& out);

} // namespace Platform
