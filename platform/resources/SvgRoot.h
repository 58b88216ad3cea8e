#pragma once
// The root element of an SVG drawing, read without parsing the drawing: where its tag is, its
// attributes, and the size they give. One reader for the resources' picture sizes and for the
// window's rasteriser, which rewrites the root to draw a part of a picture. Safe on any bytes.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Platform {

struct SvgAttribute {
    size_t start = 0, end = 0; // of its name, and one past its closing quote, in the tag's text
    std::string_view value;
};

struct SvgRoot {
    size_t start = 0, end = 0; // of "<svg", and of the '>' that closes its tag
    std::string_view tag;      // the text between them
    bool selfClosing = false;  // "<svg .../>": nothing is drawn
    // A number, optionally in px; none when missing or in another unit (a percentage).
    std::optional<double> width, height;
    // x, y, width, height; none when missing or not four finite numbers.
    std::optional<std::array<double, 4>> viewBox;
};

// The first attribute `name` in a tag's text: after white space, then '=' and a quoted value,
// with white space allowed around the '='.
std::optional<SvgAttribute> FindSvgAttribute(std::string_view tag, std::string_view name);

// None when the bytes have no whole <svg> tag.
std::optional<SvgRoot> ReadSvgRoot(std::string_view bytes);

} // namespace Platform
