#pragma once
// One frame's drawing as a list of plain commands, built from the scene and then drawn by a
// backend in order. Nothing of any backend shows here: a picture is the backend's own handle,
// which it gave when the scene walk asked for the picture, next to the key it was asked by.
// Kept apart so that benchmarks can draw the same commands without the scene walk around them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/DrawTypes.h"
#include "platform/graphics/TextMarkup.h"

namespace Platform {

// A backend's picture (a texture, an image element): 0 for none.
using PictureHandle = uintptr_t;

enum DrawFlip : uint8_t { FlipNone = 0, FlipHorizontal = 1, FlipVertical = 2 };

enum class DrawBlend : uint8_t {
    Blend, // over what is there, by the picture's alpha
    None,  // an opaque picture: a plain copy
};

struct DrawCommand {
    PictureHandle picture = 0; // none: a filled rectangle in `colour`
    // The picture's key: its content path, as the scene names it (none for a text's picture).
    // Valid while the scene that drew it is.
    const std::string* path = nullptr;
    int text = -1; // for a text's picture: its index in the list's texts
    PixelRect source;  // in the picture's pixels, top left origin
    ScreenRect target;
    Rgba8 colour{255, 255, 255, 255}; // multiplies the picture's colour and alpha
    double angle = 0;   // degrees clockwise on screen, about `centre`
    ScreenPoint centre; // from the target's top left corner
    uint8_t flip = FlipNone;
    DrawBlend blend = DrawBlend::Blend;
    int clip = -1; // index into the clip rectangles, -1 for none
};

// What a text command shows, for a backend that draws texts itself and for tests.
struct DrawText {
    std::string text; // with its colour markup
    int pixelSize = 0;  // the font size its box fitted
    Rgba8 colour;       // where the markup names none
    LineAlignment lines = LineAlignment::Left;
};

class DrawList {
public:
    void Clear(Rgba8 background);
    // Returns the clip's index for the commands that follow it.
    int AddClip(PixelRect clip);
    const PixelRect& Clip(int index) const { return clips_[size_t(index)]; }
    // The commands cover the whole screen: clearing it first would be wasted.
    void SkipClear() { clear_ = false; }
    void Add(const DrawCommand& command) { commands_.push_back(command); }
    // Returns the text's index for its command. Kept from frame to frame: a steady frame
    // allocates nothing.
    int AddText(const std::string& text, int pixelSize, Rgba8 colour, LineAlignment lines);
    size_t Count() const { return commands_.size(); }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    const DrawText& Text(int index) const { return texts_[size_t(index)]; }
    size_t TextCount() const { return textCount_; }
    Rgba8 Background() const { return background_; }
    bool Clears() const { return clear_; }
    size_t ClipCount() const { return clips_.size(); }
    // The same picture drawn: same background, clips and commands (texts are in their pictures).
    bool SameDrawing(const DrawList& other) const;

private:
    Rgba8 background_{0, 0, 0, 255};
    bool clear_ = true;
    std::vector<DrawCommand> commands_;
    std::vector<PixelRect> clips_;
    std::vector<DrawText> texts_;
    size_t textCount_ = 0;
};

} // namespace Platform
