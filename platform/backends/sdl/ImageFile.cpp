/*
 * Moves pictures between files, the renderer and plain RGBA memory through SDL surfaces. Both
 * functions return false with the library's message in `error`, and free their surfaces on each
 * path out.
 */
#include "platform/backends/sdl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

bool ReadImage(const std::string& path, PixelImage& out, std::string& error)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    // RGBA32 keeps the bytes in R, G, B, A order on any machine.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(size_t(rgba->w) * size_t(rgba->h));
    // Row by row, because a surface's pitch may exceed width × 4 bytes while `out.pixels` has no
    // padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.pixels[size_t(y) * size_t(rgba->w)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path, float scale, std::string& error, int* width,
                     int* height)
{
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        error = SDL_GetError();
        return false;
    }
    // The pixels are read back from the current render target, so call this after drawing and
    // before SDL_RenderPresent, which leaves the back buffer undefined.
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!screen || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, screen->pixels, screen->pitch) != 0) {
        error = SDL_GetError();
        if (screen) SDL_FreeSurface(screen);
        return false;
    }
    // `picture` is the same surface as `screen` unless scaling replaces it, so just one of them is
    // left to free at the end.
    SDL_Surface* picture = screen;
    // A scale of 0, below 0 or within 0.0001 of 1 keeps the full size. Otherwise sides are rounded
    // and at least 1: 1280 × 720 at 0.5 gives 640 × 360.
    if (scale > 0 && std::abs(scale - 1) > 1e-4f) {
        int sw = std::max(1, int(std::lround(float(w) * scale))), sh = std::max(1, int(std::lround(float(h) * scale)));
        picture = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32);
        if (!picture || SDL_SoftStretchLinear(screen, nullptr, picture, nullptr) != 0) {
            error = SDL_GetError();
            if (picture) SDL_FreeSurface(picture);
            SDL_FreeSurface(screen);
            return false;
        }
        SDL_FreeSurface(screen);
    }
    bool saved = IMG_SavePNG(picture, path.c_str()) == 0;
    if (!saved) error = IMG_GetError();
    // The size is reported even when writing the PNG failed.
    if (width) *width = picture->w;
    if (height) *height = picture->h;
    SDL_FreeSurface(picture);
    return saved;
}

} // namespace Platform
