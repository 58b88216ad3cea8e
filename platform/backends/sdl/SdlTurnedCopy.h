#pragma once
// Turned pictures on SDL's software renderer (the light rays swaying and fading behind the
// doll, the twinkling stars). SDL turns such a copy into a temporary picture of the turned box
// and then blends that with its colour modulated, touching every pixel of the box twice, at
// some 60 instructions each for the rays and several hundred for a small star. Here the
// picture is turned, faded and blended in one pass over the pixels it covers, straight into
// the window's frame; where the frame cannot be reached (a render target), large ones are
// turned into a picture kept from frame to frame which SDL then blends plainly.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backends/sdl/SdlDrawList.h"

namespace Platform {

class TurnedCopies {
public:
    TurnedCopies() = default;
    ~TurnedCopies();
    TurnedCopies(const TurnedCopies&) = delete;
    TurnedCopies& operator=(const TurnedCopies&) = delete;

    // Whether the command is one this draws: a blended copy, turned off the right angles, on
    // the software renderer.
    static bool Takes(const DrawCommand& c, bool software);
    // Draws the command; false when it could not (SDL then draws it as usual).
    bool Draw(SDL_Renderer* renderer, const DrawCommand& c, int screenWidth, int screenHeight);
    // Lets go of the pixels of pictures not drawn since the last call.
    void EndFrame();
    size_t Count() const { return sources_.size(); }
    // The surface a software renderer without a window draws into; one with a window draws
    // into the window's own. Null: turned copies reach the screen as textures.
    void SetScreen(SDL_Surface* screen) { screen_ = screen; }
    // Whether copies go straight into the screen's pixels rather than through a texture.
    void UseScreen(bool use) { useScreen_ = use; }

    // The columns of a row of the turned picture that were written, inclusive.
    struct Written {
        int first = 0, last = -1;
    };
    // The turn itself, on plain pixels (ARGB, straight alpha): fills `out` (outWidth x
    // outHeight, its top left at outX, outY on screen) with `c`'s picture as it shows there.
    // `radius`: no pixel of the source farther than that from the turn's centre (in target
    // pixels) is drawn, 0 for no bound. With `written` (a row each), `out` still holds the
    // last turn, of which only what is not written over now is cleared; without, every row is.
    static void Turn(const uint32_t* pixels, int width, int height, const DrawCommand& c, float radius, uint32_t* out,
                     int outPitch, int outX, int outY, int outWidth, int outHeight, Written* written = nullptr);
    // The same blended over `screen` (XRGB), within `area` only; `smooth` weighs the four
    // nearest source pixels rather than taking the nearest.
    static void Blend(const uint32_t* pixels, int width, int height, const DrawCommand& c, float radius, uint32_t* screen,
                      int screenPitch, SDL_Rect area, bool smooth = false);

private:
    struct Source {
        SDL_Texture* texture = nullptr; // what it was read from
        int width = 0, height = 0;
        std::vector<uint32_t> pixels;
        // The farthest drawn pixel's distance from the middle of the part `reachOf`, in pixels.
        PixelRect reachOf{0, 0, -1, -1};
        float reach = 0;
        SDL_Texture* turned = nullptr; // streaming, grown as needed
        int turnedWidth = 0, turnedHeight = 0;
        // On SDL's software renderer a streaming texture's lock hands out its own pixels, so
        // they still hold the last turn.
        std::vector<Written> written;
        bool drawn = false;
    };
    Source* Find(SDL_Renderer* renderer, SDL_Texture* texture);
    static float Reach(Source& s, const PixelRect& part);
    SDL_Surface* ScreenOf(SDL_Renderer* renderer, int screenWidth, int screenHeight) const;

    std::vector<Source> sources_;
    SDL_Surface* screen_ = nullptr;
    bool useScreen_ = true;
};

} // namespace Platform
