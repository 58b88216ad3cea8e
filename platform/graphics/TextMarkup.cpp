/*
 * Turns a marked-up string into runs of one colour. The parser walks the text once with a stack of
 * colours that has the base colour at the bottom: an opening tag pushes, a closing tag pops, and
 * the text between tags goes out in the colour on top. ParseColourValue decides whether a tag's
 * value is a colour, from hex digits or the name table.
 */
#include "platform/graphics/TextMarkup.h"

#include <algorithm>
#include <cctype>

namespace Platform {
namespace {

struct NamedColour {
    std::string_view name;
    uint32_t rgb;
};

// The names the artists use in rich texts.
constexpr NamedColour Names[] = {
    {"aqua", 0x00ffff},   {"black", 0x000000},     {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},   {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},  {"orange", 0xffa500},    {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},   {"white", 0xffffff},     {"yellow", 0xffff00},
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A tag that does not change the colour, such as red inside red, still ends in one run.
void Append(std::vector<TextRun>& runs, std::string_view text, Rgba8 colour)
{
    if (text.empty()) return;
    if (!runs.empty() && runs.back().colour == colour)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), colour});
}

} // namespace

bool ParseColourValue(std::string_view value, Rgba8& out)
{
    // One matching pair of quotes comes off; the size check keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 255, so six digits give an opaque colour and eight overwrite it:
        // #ff000080 gives 255, 0, 0, 128.
        uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[i / 2] = uint8_t(hi * 16 + lo);
        }
        out = {bytes[0], bytes[1], bytes[2], bytes[3]};
        return true;
    }
    std::string lower(value);
    // The table is in lower case, so "Red" and "RED" match too.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const NamedColour& n : Names)
        if (n.name == lower) {
            out = {uint8_t(n.rgb >> 16), uint8_t(n.rgb >> 8), uint8_t(n.rgb), 255};
            return true;
        }
    return false;
}

std::vector<TextRun> ParseColourMarkup(std::string_view text, Rgba8 base)
{
    constexpr std::string_view Open = "<color=", Close = "</color>";
    std::vector<TextRun> runs;
    std::vector<Rgba8> stack{base};
    size_t plainStart = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        std::string_view rest = text.substr(i);
        size_t tagLength = 0;
        bool closing = false;
        Rgba8 colour;
        // The base colour is never popped, so stack.back() stays valid; a closing tag with nothing
        // open falls through and is shown as written.
        if (rest.starts_with(Close) && stack.size() > 1) {
            closing = true;
            tagLength = Close.size();
        } else if (rest.starts_with(Open)) {
            size_t end = rest.find('>');
            if (end != std::string_view::npos && ParseColourValue(rest.substr(Open.size(), end - Open.size()), colour))
                tagLength = end + 1;
        }
        // Only the "<" is passed over, so a good tag inside a failed one is still found, as in
        // "<color=<color=red>".
        if (tagLength == 0) { // not a tag of ours: shown as written
            ++i;
            continue;
        }
        // Goes out before the stack changes, as the text ahead of the tag still has the old
        // colour.
        Append(runs, text.substr(plainStart, i - plainStart), stack.back());
        if (closing)
            stack.pop_back();
        else
            stack.push_back(colour);
        i += tagLength;
        plainStart = i;
    }
    // A tag left open colours the text to its end.
    Append(runs, text.substr(plainStart), stack.back());
    return runs;
}

} // namespace Platform
