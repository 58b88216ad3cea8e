#pragma once
// Colour tags in UI texts: "<color=red>Sale</color>" or "<color=#RRGGBB>" / "#RRGGBBAA".
// Tags nest; a tag that is not one of these stays in the text as it was written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Rgba8, Rgba8) = default;
};

struct TextRun {
    std::string text;
    Rgba8 colour;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Runs of one colour in reading order; neighbours of the same colour are merged, empty runs dropped.
std::vector<TextRun> ParseColourMarkup(std::string_view text, Rgba8 base);
// "red", "#RRGGBB", "#RRGGBBAA" (quotes allowed); false when the value names no colour.
bool ParseColourValue(std::string_view value, Rgba8& out);

} // namespace Platform
