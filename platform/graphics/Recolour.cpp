/*
 * Writes colour swaps into a texture path, reads them back, and applies them to SVG text.
 * RecolouredTexturePath and SplitRecolouredTexturePath are inverses that share the marker and the
 * six-digit form of HexText and ReadColour. RecolourSvg then takes the swaps that were read and
 * copies the drawing, exchanging colours on the way.
 */
#include "platform/graphics/Recolour.h"

#include <cstdio>

namespace Platform {
namespace {

constexpr std::string_view kMarker = "#recolour=";

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs exactly six hex digits. On a bad digit it returns false with `out` partly filled, so
// callers must not use the value then.
bool ReadColour(std::string_view text, uint32_t& out)
{
    if (text.size() != 6) return false;
    out = 0;
    for (char c : text) {
        int v = Hex(c);
        if (v < 0) return false;
        // Each digit moves the earlier ones up four bits: "4f" gives 4, then 4 * 16 + 15 = 79.
        out = out << 4 | uint32_t(v);
    }
    return true;
}

std::string HexText(uint32_t colour)
{
    char buffer[8];
    // The mask keeps the text at six digits, the only length ReadColour accepts; with the closing
    // NUL it fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%06x", unsigned(colour & 0xFFFFFF));
    return buffer;
}

} // namespace

std::string RecolouredTexturePath(const std::string& texture, const std::vector<ColourSwap>& swaps)
{
    // No marker is added for an empty list, so an unchanged picture keeps its plain path.
    if (swaps.empty()) return texture;
    std::string path = texture + std::string(kMarker);
    for (size_t i = 0; i < swaps.size(); ++i) {
        if (i) path += ',';
        path += HexText(swaps[i].from) + ":" + HexText(swaps[i].to);
    }
    return path;
}

std::string SplitRecolouredTexturePath(const std::string& path, std::vector<ColourSwap>& swaps)
{
    swaps.clear();
    size_t at = path.find(kMarker);
    if (at == std::string::npos) return path;
    std::string_view list = std::string_view(path).substr(at + kMarker.size());
    while (!list.empty()) {
        size_t end = list.find(',');
        std::string_view entry = list.substr(0, end);
        ColourSwap swap;
        size_t colon = entry.find(':');
        if (colon == std::string_view::npos || !ReadColour(entry.substr(0, colon), swap.from) ||
            !ReadColour(entry.substr(colon + 1), swap.to)) {
            // One bad entry drops the swaps read before it too, so a picture is never recoloured
            // by half a list.
            swaps.clear();
            break;
        }
        swaps.push_back(swap);
        if (end == std::string_view::npos) break;
        list = list.substr(end + 1);
    }
    return path.substr(0, at);
}

std::string RecolourSvg(std::string_view svg, const std::vector<ColourSwap>& swaps)
{
    std::string out;
    out.reserve(svg.size());
    size_t i = 0;
    while (i < svg.size()) {
        // A colour is '#' and six hex digits, right after fill=" / stroke=" / fill: / stroke:.
        if (svg[i] == '#' && i + 7 <= svg.size() && i >= 5) {
            std::string_view before = svg.substr(0, i);
            bool attribute = before.ends_with("fill=\"") || before.ends_with("stroke=\"") || before.ends_with("fill:") ||
                             before.ends_with("stroke:") || before.ends_with("stop-color=\"");
            uint32_t colour = 0;
            // A seventh hex digit means a longer number, such as #ff000080, which must not have
            // its first six digits replaced.
            if (attribute && ReadColour(svg.substr(i + 1, 6), colour) && (i + 7 == svg.size() || Hex(svg[i + 7]) < 0)) {
                const ColourSwap* match = nullptr;
                // The search runs to the end without stopping, so when two swaps name the same
                // colour the later one wins.
                for (const ColourSwap& s : swaps)
                    if (s.from == colour) match = &s;
                if (match) {
                    out += '#';
                    out += HexText(match->to);
                    // The new colour goes straight to the output and is not looked at again, so
                    // swaps of a to b and b to a exchange the two colours.
                    i += 7;
                    continue;
                }
            }
        }
        out += svg[i++];
    }
    return out;
}

} // namespace Platform
