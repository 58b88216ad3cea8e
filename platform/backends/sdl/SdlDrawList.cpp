#include "platform/backends/sdl/SdlDrawList.h"

#include "platform/backends/sdl/SdlTurnedCopy.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// SDL's software renderer scales a copy that reaches past the screen's edge into a temporary
// picture of the copy's whole size first: megabytes, every frame, for a stand-in larger than
// the screen while the camera glides. Cut to what is on screen, it is scaled straight onto
// the screen. The source is rounded to whole pixels, less than one of them off.
bool CutToScreen(const PixelRect& source, const ScreenRect& target, int screenWidth, int screenHeight, SDL_Rect& cutSource,
                 SDL_FRect& cutTarget)
{
    // The whole pixels the renderer fills.
    const int x = int(target.x), y = int(target.y), w = int(target.w), h = int(target.h);
    if (w <= 0 || h <= 0 || (w == source.w && h == source.h)) return false;
    if (x >= 0 && y >= 0 && x + w <= screenWidth && y + h <= screenHeight) return false;
    const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, screenWidth), y1 = std::min(y + h, screenHeight);
    if (x0 >= x1 || y0 >= y1) return false;
    const double kx = double(source.w) / w, ky = double(source.h) / h;
    // At least one source pixel, and none from outside the source: a sliver of a magnified
    // copy at the edge shows the source's last pixel, not the texture's next one.
    const int sx0 = std::min(source.x + int(std::lround((x0 - x) * kx)), source.x + source.w - 1);
    const int sy0 = std::min(source.y + int(std::lround((y0 - y) * ky)), source.y + source.h - 1);
    const int sx1 = std::max(source.x + int(std::lround((x1 - x) * kx)), sx0 + 1);
    const int sy1 = std::max(source.y + int(std::lround((y1 - y) * ky)), sy0 + 1);
    cutSource = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    cutTarget = {float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
    return true;
}

// SDL's software renderer smooths a turned copy at some 150 instructions a pixel: for a large
// picture (the light rays behind the doll, 592 pixels a side) that is three frames' worth of
// work in every frame. Sampled nearest, it costs a third as much and looks the same, as such a
// picture is soft and drawn at its own size; small turned art (stars) stays smoothed.
constexpr float NearestTurnArea = 256.0f * 256.0f;

SDL_ScaleMode ScaleModeFor(const DrawCommand& c, bool software)
{
    const bool turned = c.angle != 0 && std::fmod(c.angle, 90.0) != 0;
    return software && turned && c.target.w * c.target.h >= NearestTurnArea ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

SDL_Rect ToSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
SDL_FRect ToSdl(const ScreenRect& r) { return {r.x, r.y, r.w, r.h}; }

SDL_RendererFlip ToSdlFlip(uint8_t flip)
{
    return SDL_RendererFlip(((flip & FlipHorizontal) ? SDL_FLIP_HORIZONTAL : 0) | ((flip & FlipVertical) ? SDL_FLIP_VERTICAL : 0));
}

bool IsSoftware(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

} // namespace

void SubmitDrawList(const DrawList& list, SDL_Renderer* renderer, TurnedCopies* turned)
{
    SDL_RenderSetClipRect(renderer, nullptr);
    int screenWidth = 0, screenHeight = 0;
    SDL_GetRendererOutputSize(renderer, &screenWidth, &screenHeight);
    const bool software = IsSoftware(renderer);
    if (list.Clears()) {
        const Rgba8 background = list.Background();
        SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer);
    }
    int clip = -1;
    for (const DrawCommand& c : list.Commands()) {
        if (c.clip != clip) {
            clip = c.clip;
            const SDL_Rect r = clip < 0 ? SDL_Rect{} : ToSdl(list.Clip(clip));
            SDL_RenderSetClipRect(renderer, clip < 0 ? nullptr : &r);
        }
        const SDL_FRect target = ToSdl(c.target);
        if (!c.picture) {
            SDL_SetRenderDrawColor(renderer, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRectF(renderer, &target);
            continue;
        }
        if (turned && TurnedCopies::Takes(c, software) && turned->Draw(renderer, c, screenWidth, screenHeight)) continue;
        SDL_Texture* texture = TextureOf(c.picture);
        SDL_SetTextureBlendMode(texture, c.blend == DrawBlend::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, c.colour.r, c.colour.g, c.colour.b);
        SDL_SetTextureAlphaMod(texture, c.colour.a);
        const SDL_ScaleMode mode = ScaleModeFor(c, software);
        if (SDL_ScaleMode now; SDL_GetTextureScaleMode(texture, &now) == 0 && now != mode) SDL_SetTextureScaleMode(texture, mode);
        SDL_Rect cutSource;
        SDL_FRect cutTarget;
        const SDL_Rect source = ToSdl(c.source);
        if (c.angle == 0 && c.flip == FlipNone && CutToScreen(c.source, c.target, screenWidth, screenHeight, cutSource, cutTarget))
            SDL_RenderCopyF(renderer, texture, &cutSource, &cutTarget);
        else if (c.angle == 0 && c.flip == FlipNone)
            SDL_RenderCopyF(renderer, texture, &source, &target);
        else {
            const SDL_FPoint centre{c.centre.x, c.centre.y};
            SDL_RenderCopyExF(renderer, texture, &source, &target, c.angle, &centre, ToSdlFlip(c.flip));
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    if (turned) turned->EndFrame();
}

} // namespace Platform
