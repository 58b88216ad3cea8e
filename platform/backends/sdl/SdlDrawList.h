#pragma once
// One frame's drawing as plain SDL calls, built from the scene and then submitted. Kept apart
// so that benchmarks can submit the same calls without the scene walk around them.

#include <SDL.h>

#include <vector>

namespace Platform {

struct DrawCommand {
    SDL_Texture* texture = nullptr; // none: a filled rectangle
    SDL_Rect source{};
    SDL_FRect target{};
    SDL_Color colour{255, 255, 255, 255};
    double angle = 0; // degrees clockwise on screen
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND; // none for an opaque picture: a plain copy
    int clip = -1; // index into the clip rectangles, -1 for none
};

class TurnedCopies;

class DrawList {
public:
    void Clear(SDL_Color background);
    // Returns the clip's index for the commands that follow it.
    int AddClip(SDL_Rect clip);
    const SDL_Rect& Clip(int index) const { return clips_[size_t(index)]; }
    // The commands cover the whole screen: clearing it first would be wasted.
    void SkipClear() { clear_ = false; }
    void Add(const DrawCommand& command) { commands_.push_back(command); }
    // Clears the screen and issues the calls in order (no present). With `turned`, large
    // turned pictures on the software renderer are turned there.
    void Submit(SDL_Renderer* renderer, TurnedCopies* turned = nullptr) const;
    size_t Count() const { return commands_.size(); }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    SDL_Color Background() const { return background_; }
    bool Clears() const { return clear_; }
    size_t ClipCount() const { return clips_.size(); }

private:
    SDL_Color background_{0, 0, 0, 255};
    bool clear_ = true;
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Rect> clips_;
};

} // namespace Platform
