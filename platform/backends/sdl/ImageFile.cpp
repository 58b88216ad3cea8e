#include "platform/backends/sdl/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/runtime/DurableFile.h"

namespace Platform {
namespace {

// An SDL stream that appends to `out`: the picture is encoded whole before a byte goes to the
// disk, so that the file is written and flushed by the game, with every failure seen.
SDL_RWops* GrowingBuffer(std::string& out)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 { return Sint64(static_cast<std::string*>(self->hidden.unknown.data1)->size()); };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* bytes = static_cast<std::string*>(self->hidden.unknown.data1);
        // Only the position the writer is at can be asked for: PNG is written straight through.
        Sint64 end = Sint64(bytes->size());
        if ((offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) || (whence == RW_SEEK_SET && offset == end))
            return end;
        return SDL_SetError("the picture buffer cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

} // namespace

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
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!screen || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, screen->pixels, screen->pitch) != 0) {
        error = SDL_GetError();
        if (screen) SDL_FreeSurface(screen);
        return false;
    }
    SDL_Surface* picture = screen;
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
    bool saved = false;
    std::string png;
    if (IMG_SavePNG_RW(picture, GrowingBuffer(png), 1) != 0) {
        error = IMG_GetError();
    } else if (DurableWriteResult written = WriteFileDurably(path, png, false); !written.Ok()) {
        // A full disk shows here, not in the encoder: nothing is left under the name then.
        error = written.step + " failed (" + std::strerror(written.error) + ")";
    } else {
        saved = true;
    }
    if (width) *width = picture->w;
    if (height) *height = picture->h;
    SDL_FreeSurface(picture);
    return saved;
}

} // namespace Platform
