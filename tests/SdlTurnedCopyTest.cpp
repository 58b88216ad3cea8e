// Large turned pictures on the software renderer are turned by the game rather than by SDL;
// what shows must be what SDL's own (nearest) turn shows, frame after frame, whether drawn
// straight into the screen or through a texture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/sdl/SdlDrawList.h"
#include "platform/backends/sdl/SdlTurnedCopy.h"

namespace {
namespace turned_copy_test {

using Platform::DrawCommand;
using Platform::DrawList;
using Platform::TurnedCopies;

// Draws the same turned picture twice, once through TurnedCopies and once by SDL alone, and
// compares the two screens pixel by pixel. Each Drawing owns a screen surface, a software renderer
// on it and a texture, and its Draw sends one command through a DrawList and reads the surface
// back. Passing no TurnedCopies to Draw is what leaves the turn to SDL. Small differences are
// allowed, since the two ways may round differently along edges. A separate test asks
// TurnedCopies::Takes which commands it accepts, without drawing.
constexpr int Screen = 420;

// Blocks of colour, a soft alpha from left to right, a see-through block and a hard corner
// marker, so that a turn the wrong way, a mirror or a misplaced fade shows.
SDL_Surface* Picture(int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int block = (x / 30) + 3 * (y / 30);
            // Alpha climbs from 90 at the left edge to 254 at x = 299 of a 300 wide picture.
            uint32_t a = uint32_t(90 + 165 * x / w);
            // Blocks in columns 2 and 6 of rows 1, 4 and 7 vanish in the 300 x 240 picture, so the
            // background must show through there.
            if ((x / 30) % 4 == 2 && (y / 30) % 3 == 1) a = 0;
            if (x < 40 && y < 40) a = 255;
            // The masks wrap values that leave a byte: block 7 gives red 280, which becomes 24,
            // and block 11 gives green -20, which becomes 236.
            const uint32_t r = uint32_t(40 * block) & 0xFF, g = uint32_t(255 - 25 * block) & 0xFF, b = uint32_t(y * 255 / h);
            // The pitch is in bytes, hence the division by 4 to step in whole pixels.
            static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = a << 24 | r << 16 | g << 8 | b;
        }
    return s;
}

// Members are initialised in the order they are declared, so the screen must stay above the
// renderer that draws on it. A texture belongs to its renderer, which is why two Drawings cannot
// share one.
struct Drawing {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, Screen, Screen, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    SDL_Texture* texture = nullptr;
    explicit Drawing(SDL_Surface* picture) { texture = SDL_CreateTextureFromSurface(renderer, picture); }
    ~Drawing()
    {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(screen);
    }
    // Takes the command by value and fills in its picture and clip, so callers leave both unset
    // and can send the same command to either Drawing.
    std::vector<uint32_t> Draw(DrawCommand c, const SDL_Rect* clip, TurnedCopies* turned)
    {
        DrawList list;
        // This colour is 0xFAC8DC, the value the tests compare against to tell background from
        // picture.
        list.Clear({250, 200, 220, 255});
        if (clip) c.clip = list.AddClip({clip->x, clip->y, clip->w, clip->h});
        c.picture = Platform::HandleOf(texture);
        list.Add(c);
        Platform::SubmitDrawList(list, renderer, turned);
        // The renderer may hold commands back in a batch; without the flush the surface could be
        // read before they are drawn.
        SDL_RenderFlush(renderer);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < Screen; ++y) {
            // Rows are found by the pitch, which may include padding, and packed tightly, so pixel
            // x, y ends up at y * Screen + x.
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch);
            pixels.insert(pixels.end(), row, row + Screen);
        }
        return pixels;
    }
};

// For the screen's format, shifts 0, 8 and 16 pick blue, green and red; the top byte carries no
// colour.
int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

struct Case {
    std::string name;
    double angle;
    uint8_t flip;
    Platform::Rgba8 colour;
    Platform::ScreenRect target;
    Platform::ScreenPoint centre; // from the target's top left
    bool clipped;
};

TEST(TurnedCopyTest, ShowsWhatSdlsOwnTurnShowsFrameAfterFrame)
{
    SDL_Surface* picture = Picture(300, 240);
    const Case cases[] = {
        {"a sway about the middle", 17, Platform::FlipNone, {255, 255, 255, 255}, {60, 90, 300, 240}, {150, 120}, false},
        {"mirrored, tinted and faded", -33, Platform::FlipHorizontal, {255, 160, 80, 150}, {60, 90, 300, 240}, {150, 120}, false},
        {"upside down, enlarged, about a corner", 125, Platform::FlipVertical, {255, 255, 255, 200}, {150, 120, 390, 312}, {60, 40}, false},
        {"inside a clip", 8, Platform::FlipNone, {255, 255, 255, 128}, {60, 90, 300, 240}, {150, 120}, true},
        {"past the screen's edge", 40, Platform::FlipNone, {255, 255, 255, 255}, {250, -60, 300, 240}, {150, 120}, false},
        {"a hair off straight", 0.000002, Platform::FlipNone, {255, 255, 255, 170}, {60, 90, 300, 240}, {150, 120}, false},
    };
    // Each case runs by both routes, with fresh Drawings and a fresh TurnedCopies, so nothing
    // carries over except the earlier frame drawn on purpose.
    for (const Case& k : cases)
      for (bool straight : {true, false}) {
        SCOPED_TRACE(k.name + (straight ? ", into the screen" : ", through a texture"));
        Drawing sdl(picture), own(picture);
        DrawCommand c;
        c.source = {0, 0, picture->w, picture->h};
        c.target = k.target;
        c.centre = k.centre;
        c.flip = k.flip;
        c.colour = k.colour;
        const SDL_Rect clip{100, 70, 200, 260};
        TurnedCopies turned;
        turned.SetScreen(own.screen);
        turned.UseScreen(straight);
        // The frame before turns farther, fainter: none of it may linger.
        DrawCommand before = c;
        before.angle = k.angle + 25;
        before.colour.a = 90;
        // The same TurnedCopies serves both frames, so anything it keeps from the wider turn would
        // show in the next one.
        own.Draw(before, k.clipped ? &clip : nullptr, &turned);
        c.angle = k.angle;
        const std::vector<uint32_t> mine = own.Draw(c, k.clipped ? &clip : nullptr, &turned);
        // Still 1 after two frames, so the count must not add up from one list to the next.
        ASSERT_EQ(turned.Count(), 1u) << "the copy was left to SDL";
        const std::vector<uint32_t> theirs = sdl.Draw(c, k.clipped ? &clip : nullptr, nullptr);

        int covered = 0, apart = 0;
        double difference = 0;
        for (size_t i = 0; i < mine.size(); ++i) {
            int most = 0;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(Channel(mine[i], shift) - Channel(theirs[i], shift));
                most = std::max(most, d);
                difference += d;
            }
            // Coverage is judged on SDL's screen, so a copy of ours that drew nothing cannot
            // shrink the limit it is held to.
            if ((theirs[i] & 0xFFFFFF) != 0xFAC8DC) ++covered;
            if (most > 40) ++apart;
        }
        EXPECT_GT(covered, 20000) << "the copy shows";
        // Nearest sampling either way: only pixels along edges may take the neighbour's colour.
        EXPECT_LT(apart, covered / 25) << apart << " pixels of " << covered << " differ";
        // The mean runs over all 420 x 420 x 3 channel values, background included, and catches a
        // slight shift in colour that stays under the per-pixel limit of 40.
        EXPECT_LT(difference / double(mine.size() * 3), 2.0);
        if (!k.clipped) continue;
        for (int y = 0; y < Screen; ++y)
            for (int x = 0; x < Screen; ++x) {
                // The clip's right and bottom edges are exclusive: x from 100 to 299 and y from 70
                // to 329 are inside.
                const bool outside = x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h;
                if (outside) {
                    ASSERT_EQ(mine[size_t(y * Screen + x)] & 0xFFFFFF, 0xFAC8DCu) << x << "," << y;
                }
            }
      }
    SDL_FreeSurface(picture);
}

// Unturned copies stay with SDL; so does an opaque copy and any renderer but the software one.
TEST(TurnedCopyTest, TakesTurnedBlendedCopiesInSoftware)
{
    DrawCommand c;
    // Nothing is drawn here, so any non-zero number serves as a handle.
    c.picture = 1;
    c.source = {0, 0, 300, 300};
    c.target = {0, 0, 300, 300};
    c.angle = 10;
    EXPECT_TRUE(TurnedCopies::Takes(c, true));
    EXPECT_FALSE(TurnedCopies::Takes(c, false));
    DrawCommand small = c;
    small.target = {0, 0, 30, 30};
    EXPECT_TRUE(TurnedCopies::Takes(small, true));
    DrawCommand square = c;
    // A half turn is refused although its angle is not zero.
    square.angle = 180;
    EXPECT_FALSE(TurnedCopies::Takes(square, true));
    DrawCommand opaque = c;
    opaque.blend = Platform::DrawBlend::None;
    EXPECT_FALSE(TurnedCopies::Takes(opaque, true));
}

// A small turned picture (a star) is smoothed like SDL's own smoothed turn, and left to SDL
// where the screen's pixels cannot be reached.
TEST(TurnedCopyTest, ASmallTurnedPictureIsSmoothedLikeSdlsOwn)
{
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // A soft disc, yellow to orange from top to bottom, with a dark notch at its top left.
            const int dx = x - 20, dy = y - 20, r2 = dx * dx + dy * dy;
            // Opaque within 15 pixels of the middle, alpha 120 out to 18, then clear: at x = 20, y
            // = 4 the squared distance is 256, which lies between 225 and 324.
            const uint32_t a = r2 < 15 * 15 ? 255u : r2 < 18 * 18 ? 120u : 0u;
            const uint32_t colour = x < 14 && y < 14 ? 0x202020u : 0xFF0000u | uint32_t(220 - 3 * y) << 8;
            static_cast<uint32_t*>(picture->pixels)[y * picture->pitch / 4 + x] = a << 24 | colour;
        }
    for (double angle : {12.0, -9.0}) {
        SCOPED_TRACE(angle);
        Drawing sdl(picture), own(picture);
        // Only SDL's texture is set to linear scaling; the smoothing on the other side has to come
        // from TurnedCopies.
        SDL_SetTextureScaleMode(sdl.texture, SDL_ScaleModeLinear);
        DrawCommand c;
        c.source = {0, 0, 40, 40};
        // The fractional corner and the growth from 40 to 46 pixels put samples between source
        // pixels, so smoothing matters over the whole picture.
        c.target = {100.3f, 80.6f, 46, 46};
        c.centre = {23, 23};
        c.angle = angle;
        c.colour = {255, 255, 255, 220};
        TurnedCopies turned;
        turned.SetScreen(own.screen);
        const std::vector<uint32_t> mine = own.Draw(c, nullptr, &turned);
        ASSERT_EQ(turned.Count(), 1u) << "the copy was left to SDL";
        const std::vector<uint32_t> theirs = sdl.Draw(c, nullptr, nullptr);
        double difference = 0;
        int covered = 0, apart = 0;
        for (size_t i = 0; i < mine.size(); ++i) {
            int most = 0;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(Channel(mine[i], shift) - Channel(theirs[i], shift));
                most = std::max(most, d);
                difference += d;
            }
            if ((theirs[i] & 0xFFFFFF) != 0xFAC8DC) ++covered;
            if (most > 48) ++apart;
        }
        // The disc's radius of 18 grows to 20.7, about 1346 pixels, so 1200 asks for nearly all of
        // it.
        EXPECT_GT(covered, 1200) << "the copy shows";
        EXPECT_LT(apart, covered / 10) << apart << " pixels of " << covered << " differ";
        // The mean is taken over covered pixels only; over the whole screen, so small a picture
        // would be lost in the matching background.
        EXPECT_LT(difference / (covered * 3.0), 8.0);

        TurnedCopies unreachable;
        // No screen is set either, so the copy has no pixels to be written to directly.
        unreachable.UseScreen(false);
        own.Draw(c, nullptr, &unreachable);
        EXPECT_EQ(unreachable.Count(), 0u) << "a small copy through a texture is SDL's to smooth";
    }
    SDL_FreeSurface(picture);
}

} // namespace turned_copy_test
} // namespace
