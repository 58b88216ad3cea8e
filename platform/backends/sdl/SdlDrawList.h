#pragma once
// A frame's draw list as SDL calls: the pictures' handles are the textures the SDL picture and
// text caches gave.

#include <SDL.h>

#include "platform/graphics/drawing/DrawList.h"

namespace Platform {

inline PictureHandle HandleOf(SDL_Texture* texture) { return reinterpret_cast<PictureHandle>(texture); }
inline SDL_Texture* TextureOf(PictureHandle picture) { return reinterpret_cast<SDL_Texture*>(picture); }

class TurnedCopies;

// Clears the screen and issues the calls in order (no present). With `turned`, large turned
// pictures on the software renderer are turned there.
void SubmitDrawList(const DrawList& list, SDL_Renderer* renderer, TurnedCopies* turned = nullptr);

} // namespace Platform
