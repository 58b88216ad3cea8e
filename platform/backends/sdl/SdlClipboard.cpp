/*
 * Carries text between std::string and SDL's clipboard; a failed write is logged and returned as
 * false.
 */
#include "platform/backends/sdl/SdlClipboard.h"

#include <SDL.h>

#include "platform/runtime/Log.h"

namespace Platform {

bool SdlClipboard::SetText(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::Warning(std::string("cannot put text on the clipboard: ") + SDL_GetError());
    return false;
}

std::optional<std::string> SdlClipboard::GetText()
{
    // SDL counts empty text as none, giving nullopt here.
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string copy = text;
    // The caller owns SDL's buffer: freed only after the copy.
    SDL_free(text);
    return copy;
}

} // namespace Platform
