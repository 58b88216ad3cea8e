#include "platform/resources/ImageSize.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace Platform {
namespace {

uint32_t BigEndian(std::string_view bytes, size_t at, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

std::optional<ImageSize> Positive(double width, double height)
{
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
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > bytes.size() || length < 7) return std::nullopt;
            return Positive(BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// The value of attribute `name` inside the tag text, or empty.
std::string_view Attribute(std::string_view tag, std::string_view name)
{
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: after white space, before '='.
        if (at == 0 || !std::isspace(uint8_t(tag[at - 1]))) continue;
        size_t eq = at + name.size();
        while (eq < tag.size() && std::isspace(uint8_t(tag[eq]))) ++eq;
        if (eq >= tag.size() || tag[eq] != '=') continue;
        size_t quote = eq + 1;
        while (quote < tag.size() && std::isspace(uint8_t(tag[quote]))) ++quote;
        if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) return {};
        size_t end = tag.find(tag[quote], quote + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(quote + 1, end - quote - 1);
    }
    return {};
}

// A length in user units: a number, optionally followed by "px". Percentages and other units
// give nothing, so that the viewBox decides.
std::optional<double> Length(std::string_view text)
{
    std::string s(text);
    char* end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    std::string_view rest(end);
    while (!rest.empty() && std::isspace(uint8_t(rest.back()))) rest.remove_suffix(1);
    if (!rest.empty() && rest != "px") return std::nullopt;
    return value;
}

std::optional<ImageSize> Svg(std::string_view bytes)
{
    size_t open = bytes.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    size_t close = bytes.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = bytes.substr(open + 4, close - open - 4);
    auto width = Length(Attribute(tag, "width"));
    auto height = Length(Attribute(tag, "height"));
    if (width && height) return Positive(*width, *height);
    std::string box(Attribute(tag, "viewBox"));
    for (char& c : box)
        if (c == ',') c = ' ';
    double x = 0, y = 0, w = 0, h = 0;
    char* p = box.data();
    char* end = nullptr;
    double* parts[] = {&x, &y, &w, &h};
    for (double* part : parts) {
        *part = std::strtod(p, &end);
        if (end == p) return std::nullopt;
        p = end;
    }
    return Positive(width.value_or(w), height.value_or(h));
}

} // namespace

std::optional<ImageSize> ReadImageSize(std::string_view bytes)
{
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return Png(bytes);
    if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8) return Jpeg(bytes);
    return Svg(bytes);
}

} // namespace Platform
