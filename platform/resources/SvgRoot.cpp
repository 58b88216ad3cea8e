/*
 * Finds the root tag of an SVG text and reads its width, height and viewBox without parsing the
 * rest. ReadSvgRoot cuts out the tag, FindSvgAttribute finds each attribute in it, and Length or
 * ViewBox turns the value into numbers. The tag and attribute values are views into the caller's
 * text, which must outlive them.
 */
#include "platform/resources/SvgRoot.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Platform {
namespace {

// The cast is needed because isspace is undefined for negative values, which bytes from 0x80 up
// can be in a plain char.
bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A number, optionally followed by "px".
std::optional<double> Length(std::string_view text)
{
    // strtod needs text that ends in a NUL, which a view into a larger text does not have.
    std::string s(text);
    char* end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(value)) return std::nullopt;
    std::string_view rest(end);
    while (!rest.empty() && Space(rest.back())) rest.remove_suffix(1);
    // "24", "24px" and "24px " all give 24, while "100%" leaves "%" over and gives none.
    if (!rest.empty() && rest != "px") return std::nullopt;
    return value;
}

std::optional<std::array<double, 4>> ViewBox(std::string_view text)
{
    std::string s(text);
    // strtod skips white space but not commas, so this makes "0,0,24,24" read like "0 0 24 24".
    for (char& c : s)
        if (c == ',') c = ' ';
    std::array<double, 4> box{};
    const char* p = s.c_str();
    for (double& number : box) {
        char* next = nullptr;
        number = std::strtod(p, &next);
        // If strtod did not move, there was no number left to read. Text after the fourth number
        // is ignored.
        if (next == p || !std::isfinite(number)) return std::nullopt;
        p = next;
    }
    return box;
}

} // namespace

std::optional<SvgAttribute> FindSvgAttribute(std::string_view tag, std::string_view name)
{
    if (name.empty()) return std::nullopt;
    // Every occurrence is tried, since the name may sit inside a longer one: the "width" in
    // "stroke-width" follows '-' and is passed over.
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name: after white space, before '='.
        if (at == 0 || !Space(tag[at - 1])) continue;
        size_t eq = at + name.size();
        while (eq < tag.size() && Space(tag[eq])) ++eq;
        if (eq >= tag.size() || tag[eq] != '=') continue;
        size_t quote = eq + 1;
        while (quote < tag.size() && Space(tag[quote])) ++quote;
        if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) return std::nullopt;
        // Only the kind of quote that opened the value closes it, so the other kind may appear
        // inside.
        size_t close = tag.find(tag[quote], quote + 1);
        if (close == std::string_view::npos) return std::nullopt;
        return SvgAttribute{at, close + 1, tag.substr(quote + 1, close - quote - 1)};
    }
    return std::nullopt;
}

std::optional<SvgRoot> ReadSvgRoot(std::string_view bytes)
{
    const size_t open = bytes.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const size_t close = bytes.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    SvgRoot root;
    root.start = open;
    root.end = close;
    // The 4 is the length of "<svg". The text keeps the white space after it, which the first
    // attribute needs in order to be found.
    root.tag = bytes.substr(open + 4, close - open - 4);
    root.selfClosing = close > open + 4 && bytes[close - 1] == '/';
    // A value that cannot be read leaves its field empty but does not fail the root, so callers
    // can fall back to the viewBox.
    if (auto w = FindSvgAttribute(root.tag, "width")) root.width = Length(w->value);
    if (auto h = FindSvgAttribute(root.tag, "height")) root.height = Length(h->value);
    if (auto box = FindSvgAttribute(root.tag, "viewBox")) root.viewBox = ViewBox(box->value);
    return root;
}

} // namespace Platform
