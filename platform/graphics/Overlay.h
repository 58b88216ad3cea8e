#pragma once
// What a platform service shows over the game rather than in its scene (an advertisement's
// card and banners, a system dialog), told as plain filled rectangles and texts, so that every
// backend draws it the same way it draws the scene. Presses on it reach the service through the
// World's input, as the game's own do.

#include <string>
#include <vector>

#include "platform/graphics/DrawTypes.h"
#include "platform/graphics/TextMarkup.h"

namespace Platform {

class World;

struct OverlayItem {
    bool text = false; // else a filled rectangle
    ScreenRect box;    // a text's box: it is fitted to its width
    Rgba8 colour;
    std::string words;
    int pixelSize = 0;
    LineAlignment lines = LineAlignment::Left;
    // Centred in the box, else at its top left; snapped to whole pixels.
    bool centred = false, snapped = false;
};

// The items of one frame, back to front. Kept from frame to frame: a steady overlay allocates
// nothing.
class OverlayDrawing {
public:
    void Clear() { used_ = 0; }
    void Fill(ScreenRect box, Rgba8 colour);
    void Text(const std::string& words, ScreenRect box, int pixelSize, Rgba8 colour, LineAlignment lines, bool centred, bool snapped);
    size_t Count() const { return used_; }
    const OverlayItem& operator[](size_t i) const { return items_[i]; }

private:
    OverlayItem& Next();
    std::vector<OverlayItem> items_;
    size_t used_ = 0;
};

class Overlay {
public:
    virtual ~Overlay() = default;
    // What it shows now over the game, in screen pixels from the top left; nothing when hidden.
    virtual void Describe(const World& world, OverlayDrawing& out) const = 0;
    // A person looks at the screen it is drawn on: its buttons are theirs to press.
    virtual void Attend() {}
};

} // namespace Platform
