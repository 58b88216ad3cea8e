/*
 * Collects a frame's commands, clips and texts, and compares two such lists. Clear numbers clips
 * and texts from 0 again, so an index handed out before it must not be used after it.
 */
#include "platform/graphics/drawing/DrawList.h"

namespace Platform {

void DrawList::Clear(Rgba8 background)
{
    background_ = background;
    clear_ = true;
    commands_.clear();
    clips_.clear();
    // Only the count goes back: the entries stay in texts_, and AddText writes over them to reuse
    // their strings' memory.
    textCount_ = 0;
}

int DrawList::AddClip(PixelRect clip)
{
    clips_.push_back(clip);
    return int(clips_.size() - 1);
}

int DrawList::AddText(const std::string& text, int pixelSize, Rgba8 colour, LineAlignment lines)
{
    if (textCount_ == texts_.size()) texts_.emplace_back();
    DrawText& t = texts_[textCount_];
    t.text.assign(text);
    t.pixelSize = pixelSize;
    t.colour = colour;
    t.lines = lines;
    return int(textCount_++);
}

namespace {

// Leaves out path and text, so commands with the same picture handle match even when their text
// indexes differ.
bool SameCommand(const DrawCommand& a, const DrawCommand& b)
{
    return a.picture == b.picture && a.source == b.source && a.target == b.target && a.colour == b.colour && a.angle == b.angle &&
           a.centre == b.centre && a.flip == b.flip && a.blend == b.blend && a.clip == b.clip;
}

} // namespace

bool DrawList::SameDrawing(const DrawList& other) const
{
    if (!(background_ == other.background_) || clear_ != other.clear_ || commands_.size() != other.commands_.size() ||
        clips_ != other.clips_)
        return false;
    for (size_t i = 0; i < commands_.size(); ++i)
        if (!SameCommand(commands_[i], other.commands_[i])) return false;
    return true;
}

} // namespace Platform
