/*
 * Turns UI texts into pictures made by the page and keeps them for reuse. Get answers from its map
 * or lays the text out, sends the lines to the page as JSON and stores the handle that comes back.
 * EndFrame counts the frames and frees what has gone unused, and the destructor frees the rest.
 * Measurements are cached too, because a layout may ask for every word at several sizes.
 */
#include "platform/backends/web/WebText.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/backends/web/WebCalls.h"

namespace Platform {

namespace {
constexpr uint64_t KeepFrames = 600;

// Red goes in the top byte and alpha in the lowest: 255, 128, 0, 255 becomes 0xff8000ff.
uint32_t Packed(Rgba8 c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }
} // namespace

int WebFontMetrics::Width(const std::string& text, int pixelSize)
{
    if (text.empty()) return 0;
    auto key = std::make_pair(text, pixelSize);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    // Bounds the memory by dropping all widths at once; they are simply measured again when asked
    // for.
    if (widths_.size() > 20000) widths_.clear();
    int w = dressup_web_text_width(text.c_str(), pixelSize);
    widths_.emplace(std::move(key), w);
    return w;
}

int WebFontMetrics::Height(int pixelSize)
{
    if (auto it = heights_.find(pixelSize); it != heights_.end()) return it->second;
    int h = dressup_web_text_height(pixelSize);
    heights_[pixelSize] = h;
    return h;
}

int WebFontMetrics::LineSkip(int pixelSize) { return Height(pixelSize); }

WebText::~WebText()
{
    for (auto& [key, e] : pictures_)
        if (e.text.picture) dressup_web_picture_free(uint32_t(e.text.picture));
}

TextPicture WebText::Get(const std::string& text, const TextFit& fit, Rgba8 colour, LineAlignment lines)
{
    Key key{text, fit.fontSize, fit.minFontSize, fit.width, fit.height, Packed(colour), int(lines)};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.text;
    }
    TextBlock block = LayOutText(font_, text, colour, fit);
    TextPicture picture;
    picture.pixelSize = block.pixelSize;
    if (block.width > 0 && block.height > 0) {
        nlohmann::json layout{{"w", block.width}, {"h", block.height}, {"px", block.pixelSize},
                              {"skip", font_.LineSkip(block.pixelSize)}, {"align", int(lines)}};
        nlohmann::json& out = layout["lines"] = nlohmann::json::array();
        for (const TextLine& line : block.lines) {
            nlohmann::json pieces = nlohmann::json::array();
            for (const TextPiece& p : line.pieces) pieces.push_back({{"t", p.text}, {"c", {p.colour.r, p.colour.g, p.colour.b, p.colour.a}}});
            out.push_back({{"w", line.width}, {"p", std::move(pieces)}});
        }
        picture.picture = dressup_web_text_make(layout.dump().c_str());
        picture.width = block.width;
        picture.height = block.height;
        if (picture.picture) ++made_;
    }
    // Stored even with a zero handle, as for an empty block, so that the same text is not laid out
    // again in each frame.
    pictures_.emplace(std::move(key), Entry{picture, frame_});
    return picture;
}

void WebText::EndFrame()
{
    std::erase_if(pictures_, [&](auto& item) {
        // A picture last used in frame 0 survives the end of frame 600 and goes at the end of
        // frame 601.
        bool old = item.second.lastUsed + KeepFrames < frame_;
        if (old && item.second.text.picture) dressup_web_picture_free(uint32_t(item.second.text.picture));
        return old;
    });
    ++frame_;
}

} // namespace Platform
