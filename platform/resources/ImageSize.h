#pragma once
// The natural size of an image file, read from its header: SVG (the root element's width and
// height, else its viewBox), PNG and JPEG. Resource sprites cover the whole image, and
// headless runs need their size without decoding any pixels.

#include <optional>
#include <string_view>

namespace Platform {

struct ImageSize {
    float width = 0;
    float height = 0;
};

// None when the bytes are not an image of a known kind or name no positive size. Safe on any bytes.
std::optional<ImageSize> ReadImageSize(std::string_view bytes);

// A file named like an SVG (any case): a picture drawn at any size rather than decoded.
bool IsSvgPath(std::string_view path);

} // namespace Platform
