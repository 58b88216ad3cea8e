#include "platform/backends/sdl/SdlTextInput.h"

#include <SDL.h>

#include <cmath>

#include "platform/backends/sdl/SdlWindow.h"

namespace Platform {

void SdlTextInput::Start(const Rect& field)
{
    // SDL wants the field in window coordinates from the top left; ours are pixels from the bottom left.
    SDL_FPoint scale = window_.PixelsPerWindowPixel();
    SDL_Point size = window_.PixelSize();
    if (scale.x > 0 && scale.y > 0) {
        SDL_Rect r{int(std::lround(field.x / scale.x)), int(std::lround((float(size.y) - field.y - field.height) / scale.y)),
                   int(std::lround(field.width / scale.x)), int(std::lround(field.height / scale.y))};
        SDL_SetTextInputRect(&r);
    }
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void SdlTextInput::Stop()
{
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

bool SdlTextInput::IsActive() const { return SDL_IsTextInputActive() == SDL_TRUE; }

} // namespace Platform
