#include "platform/backends/sdl/RasterEntry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Platform {
namespace {

constexpr char Magic[4] = {'D', 'R', 'S', 'P'};
constexpr uint32_t Version = 1;
constexpr int32_t LargestSide = 16384;

// Digits of a plain number attribute, e.g. width="96" or width="96px".
bool Attribute(const std::string& tag, const char* name, int& out)
{
    size_t at = 0;
    const size_t length = std::strlen(name);
    while ((at = tag.find(name, at)) != std::string::npos) {
        bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        size_t p = at + length;
        at = p;
        if (!wordStart || p + 1 >= tag.size() || tag[p] != '=' || (tag[p + 1] != '"' && tag[p + 1] != '\'')) continue;
        const char quote = tag[p + 1];
        size_t end = tag.find(quote, p + 2);
        if (end == std::string::npos) return false;
        std::string value = tag.substr(p + 2, end - p - 2);
        if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
        if (value.empty() || value.size() > 6 || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        out = std::stoi(value);
        return out > 0;
    }
    return false;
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
                                        bool opaque, uint64_t pixelHash)
{
    RasterEntryHeader h{};
    std::memcpy(h.magic, Magic, 4);
    h.version = Version;
    h.contentHash = contentHash;
    h.askedWidth = askedWidth;
    h.askedHeight = askedHeight;
    h.width = width;
    h.height = height;
    h.opaque = opaque ? 1 : 0;
    h.pixelHash = pixelHash;
    return h;
}

bool ParseRasterEntry(std::string_view bytes, uint64_t contentHash, int askedWidth, int askedHeight, RasterEntryHeader& header)
{
    if (bytes.size() < sizeof header) return false;
    RasterEntryHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, Magic, 4) != 0 || h.version != Version || h.contentHash != contentHash || h.askedWidth != askedWidth ||
        h.askedHeight != askedHeight || h.width <= 0 || h.height <= 0 || h.width > LargestSide || h.height > LargestSide)
        return false;
    // Exactly the pixels: a file cut short or grown is not trusted.
    const size_t row = size_t(h.width) * 4;
    if (bytes.size() - sizeof h != row * size_t(h.height)) return false;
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
    int w = 0, h = 0;
    if (!Attribute(tag, "width", w) || !Attribute(tag, "height", h)) return false;
    width = w;
    height = h;
    return true;
}

} // namespace Platform
