/*
 * Records a frame's overlay in slots kept from earlier frames; the list grows only when all are in
 * use.
 */
#include "platform/graphics/Overlay.h"

namespace Platform {

// The reference holds only until the next call, which may move the items.
OverlayItem& OverlayDrawing::Next()
{
    if (used_ == items_.size()) items_.emplace_back();
    return items_[used_++];
}

void OverlayDrawing::Fill(ScreenRect box, Rgba8 colour)
{
    OverlayItem& item = Next();
    item.text = false;
    item.box = box;
    item.colour = colour;
    // A reused slot may still hold an earlier text's words.
    item.words.clear();
}

void OverlayDrawing::Text(const std::string& words, ScreenRect box, int pixelSize, Rgba8 colour, LineAlignment lines, bool centred,
                          bool snapped)
{
    OverlayItem& item = Next();
    item.text = true;
    item.box = box;
    item.colour = colour;
    item.words.assign(words);
    item.pixelSize = pixelSize;
    item.lines = lines;
    item.centred = centred;
    item.snapped = snapped;
}

} // namespace Platform
