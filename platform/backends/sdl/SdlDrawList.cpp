#include "platform/backends/sdl/SdlDrawList.h"

namespace Platform {

void DrawList::Clear(SDL_Color background)
{
    background_ = background;
    clear_ = true;
    commands_.clear();
    clips_.clear();
}

int DrawList::AddClip(SDL_Rect clip)
{
    clips_.push_back(clip);
    return int(clips_.size() - 1);
}

void DrawList::Submit(SDL_Renderer* renderer) const
{
    SDL_RenderSetClipRect(renderer, nullptr);
    if (clear_) {
        SDL_SetRenderDrawColor(renderer, background_.r, background_.g, background_.b, 255);
        SDL_RenderClear(renderer);
    }
    int clip = -1;
    for (const DrawCommand& c : commands_) {
        if (c.clip != clip) {
            clip = c.clip;
            SDL_RenderSetClipRect(renderer, clip < 0 ? nullptr : &clips_[size_t(clip)]);
        }
        if (!c.texture) {
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRectF(renderer, &c.target);
            continue;
        }
        SDL_SetTextureBlendMode(c.texture, c.blend);
        SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
        SDL_SetTextureAlphaMod(c.texture, c.colour.a);
        if (c.angle == 0 && c.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer, c.texture, &c.source, &c.target);
        else
            SDL_RenderCopyExF(renderer, c.texture, &c.source, &c.target, c.angle, &c.centre, c.flip);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

} // namespace Platform
