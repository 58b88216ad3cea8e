/*
 * Finds a picture's width and height from its encoded bytes without decoding any pixels.
 * ReadImageSize picks a reader by the leading bytes, and what is neither PNG nor JPEG is tried as
 * SVG. Each reader passes its numbers through Positive, so a caller gets a usable size or nothing.
 */
#include "platform/resources/ImageSize.h"

#include "platform/resources/SvgRoot.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace Platform {
namespace {

// Does no bounds check: callers make sure that at + count is within the bytes. The cast stops a
// negative char from spreading its sign bits; 01 02 gives 258.
uint32_t BigEndian(std::string_view bytes, size_t at, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

std::optional<ImageSize> Positive(double width, double height)
{
    // The finite test is needed for sizes read from SVG text; zero, negative and over a million
    // are refused too.
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0 || width > 1e6 || height > 1e6)
        return std::nullopt;
    return ImageSize{float(width), float(height)};
}

std::optional<ImageSize> Png(std::string_view bytes)
{
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return Positive(BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4));
}

std::optional<ImageSize> Jpeg(std::string_view bytes)
{
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (uint8_t(bytes[at]) != 0xFF) return std::nullopt;
        uint8_t marker = uint8_t(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) { // no length
            at += 2;
            continue;
        }
        size_t length = BigEndian(bytes, at + 2, 2);
        if (length < 2) return std::nullopt;
        // C0 to CF are frame headers, which hold the size, except C4, C8 and CC.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > bytes.size() || length < 7) return std::nullopt;
            return Positive(BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2));
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

std::optional<ImageSize> Svg(std::string_view bytes)
{
    std::optional<SvgRoot> root = ReadSvgRoot(bytes);
    if (!root) return std::nullopt;
    if (root->width && root->height) return Positive(*root->width, *root->height);
    if (!root->viewBox) return std::nullopt;
    // Whichever of the two is missing comes from the view box, whose last two numbers are its
    // width and height.
    return Positive(root->width.value_or((*root->viewBox)[2]), root->height.value_or((*root->viewBox)[3]));
}

} // namespace

std::optional<ImageSize> ReadImageSize(std::string_view bytes)
{
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return Png(bytes);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8) return Jpeg(bytes);
    return Svg(bytes);
}

bool IsSvgPath(std::string_view path)
{
    if (path.size() < 4) return false;
    std::string_view end = path.substr(path.size() - 4);
    const char svg[] = ".svg";
    // Case is ignored, so "Icon.SVG" counts.
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(end[i])) != svg[i]) return false;
    return true;
}

} // namespace Platform
