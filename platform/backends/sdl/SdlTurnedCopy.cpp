#include "platform/backends/sdl/SdlTurnedCopy.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform {

namespace {

// Turned pictures smaller than this are smoothed; larger ones (soft light, drawn at their own
// size) sampled nearest, a third of the work.
constexpr float SmoothTurnArea = 256.0f * 256.0f;

constexpr int Fraction = 16; // fixed point bits of a source position

struct Span {
    int first = 0, last = -1; // inclusive
};

// The steps t (0, 1, ...) at which start + t * step lies in [lo, hi).
Span Within(double start, double step, double lo, double hi, int steps)
{
    Span s{0, steps - 1};
    if (std::abs(step) < 1e-12) return start >= lo && start < hi ? s : Span{};
    double a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    // One step of slack either way: the fixed point values decide the ends. A step of next to
    // nothing (a turn of a millionth of a degree) puts them far beyond the row.
    s.first = std::max(s.first, int(std::clamp(std::floor(a), -2.0, double(steps) + 2)) - 1);
    s.last = std::min(s.last, int(std::clamp(std::ceil(b), -2.0, double(steps) + 2)) + 1);
    return s;
}

} // namespace

TurnedCopies::~TurnedCopies()
{
    for (Source& s : sources_)
        if (s.turned) SDL_DestroyTexture(s.turned);
}

bool TurnedCopies::Takes(const DrawCommand& c, bool software)
{
    const bool turned = c.angle != 0 && std::fmod(c.angle, 90.0) != 0;
    return software && turned && c.picture && c.blend == DrawBlend::Blend && c.source.w > 0 && c.source.h > 0 && c.target.w >= 1 &&
           c.target.h >= 1;
}

TurnedCopies::Source* TurnedCopies::Find(SDL_Renderer* renderer, SDL_Texture* texture)
{
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    // A texture let go of and another made at its address is told apart by its size; one of the
    // same size would have to be made and drawn turned within the frame the first was last drawn.
    for (Source& s : sources_)
        if (s.texture == texture && s.width == w && s.height == h) return &s;

    // Read once: the texture's pixels as they are, through a picture the renderer draws into.
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!target) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(renderer);
    const SDL_bool clipped = SDL_RenderIsClipEnabled(renderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    Source s;
    s.texture = texture;
    s.width = w;
    s.height = h;
    s.pixels.assign(size_t(w) * size_t(h), 0);
    bool ok = SDL_SetRenderTarget(renderer, target) == 0;
    if (ok) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        ok = SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0 &&
             SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s.pixels.data(), w * 4) == 0;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderTarget(renderer, before);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    SDL_DestroyTexture(target);
    if (!ok) return nullptr;

    sources_.push_back(std::move(s));
    return &sources_.back();
}

namespace {

// Alpha and colour as modulated, by table.
struct Modulation {
    std::array<uint8_t, 256> alpha{}, red{}, green{}, blue{};
    bool white = true;
    explicit Modulation(Rgba8 c) : white(c.r == 255 && c.g == 255 && c.b == 255)
    {
        for (int v = 0; v < 256; ++v) {
            alpha[size_t(v)] = uint8_t((v * c.a + 127) / 255);
            red[size_t(v)] = uint8_t((v * c.r + 127) / 255);
            green[size_t(v)] = uint8_t((v * c.g + 127) / 255);
            blue[size_t(v)] = uint8_t((v * c.b + 127) / 255);
        }
    }
    uint32_t Colour(uint32_t p) const
    {
        return uint32_t(red[(p >> 16) & 0xFF]) << 16 | uint32_t(green[(p >> 8) & 0xFF]) << 8 | blue[p & 0xFF];
    }
};

// A row's run of screen pixels that show the source, and where in the source the first of
// them is (fixed point), with the step from one to the next.
struct Run {
    int first = 0, last = -1; // inclusive
    int64_t u = 0, v = 0, du = 0, dv = 0;
};

// Calls `row(index, run)` for each row of the outWidth x outHeight pixels at outX, outY.
template <class Row>
void Rows(int width, int height, const DrawCommand& c, float radius, int outX, int outY, int outWidth, int outHeight, Row&& row)
{
    const double a = c.angle * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
    const double kx = c.source.w / double(c.target.w), ky = c.source.h / double(c.target.h);
    const bool flipX = (c.flip & FlipHorizontal) != 0, flipY = (c.flip & FlipVertical) != 0;
    const double cx = c.target.x + c.centre.x, cy = c.target.y + c.centre.y;
    // Source position (in source pixels) per step along a row.
    const double dux = cs * kx * (flipX ? -1 : 1), dvx = -sn * ky * (flipY ? -1 : 1);
    const int sx0 = std::clamp(c.source.x, 0, width - 1), sy0 = std::clamp(c.source.y, 0, height - 1);
    const int sx1 = std::clamp(c.source.x + c.source.w, sx0 + 1, width), sy1 = std::clamp(c.source.y + c.source.h, sy0 + 1, height);
    const double scale = double(1 << Fraction);
    Run run;
    run.du = std::llround(dux * scale), run.dv = std::llround(dvx * scale);
    for (int index = 0; index < outHeight; ++index) {
        const double qy = outY + index + 0.5 - cy, qx = outX + 0.5 - cx;
        // The unturned position of the row's first pixel, from the target's top left.
        double lx = cs * qx + sn * qy + c.centre.x, ly = -sn * qx + cs * qy + c.centre.y;
        if (flipX) lx = c.target.w - lx;
        if (flipY) ly = c.target.h - ly;
        const double u = c.source.x + lx * kx, v = c.source.y + ly * ky;
        const int64_t u0 = std::llround(u * scale), v0 = std::llround(v * scale);
        run.first = 0, run.last = outWidth - 1;
        if (radius > 0) {
            const double left = double(radius) * radius - qy * qy;
            if (left < 0) {
                run.last = -1;
            } else {
                const double half = std::sqrt(left);
                run.first = std::max(run.first, int(std::floor(-half - qx)));
                run.last = std::min(run.last, int(std::ceil(half - qx)));
            }
        }
        if (run.first <= run.last) {
            const Span su = Within(u, dux, sx0, sx1, outWidth), sv = Within(v, dvx, sy0, sy1, outWidth);
            run.first = std::max({run.first, su.first, sv.first}), run.last = std::min({run.last, su.last, sv.last});
            auto inside = [&](int t) {
                const int64_t x = (u0 + t * run.du) >> Fraction, y = (v0 + t * run.dv) >> Fraction;
                return x >= sx0 && x < sx1 && y >= sy0 && y < sy1;
            };
            while (run.first <= run.last && !inside(run.first)) ++run.first;
            while (run.last >= run.first && !inside(run.last)) --run.last;
        }
        run.u = u0 + run.first * run.du, run.v = v0 + run.first * run.dv;
        row(index, run);
    }
}

} // namespace

void TurnedCopies::Turn(const uint32_t* pixels, int width, int height, const DrawCommand& c, float radius, uint32_t* out,
                        int outPitch, int outX, int outY, int outWidth, int outHeight, Written* written)
{
    const Modulation m(c.colour);
    Rows(width, height, c, radius, outX, outY, outWidth, outHeight, [&](int index, const Run& run) {
        uint32_t* line = out + size_t(index) * size_t(outPitch);
        const int first = run.first, last = run.last;
        // What the row held and does not get now goes back to clear; the rest is written over.
        const Written before = written ? written[index] : Written{0, outWidth - 1};
        if (first > last) {
            if (before.first <= before.last) std::fill(line + before.first, line + before.last + 1, 0u);
        } else {
            if (before.first < first) std::fill(line + before.first, line + std::min(before.last + 1, first), 0u);
            if (before.last > last) std::fill(line + std::max(before.first, last + 1), line + before.last + 1, 0u);
        }
        if (written) written[index] = first <= last ? Written{first, last} : Written{};
        int64_t fu = run.u, fv = run.v;
        if (m.white) {
            for (int t = first; t <= last; ++t, fu += run.du, fv += run.dv) {
                const uint32_t p = pixels[size_t(fv >> Fraction) * size_t(width) + size_t(fu >> Fraction)];
                line[t] = (p & 0x00FFFFFFu) | uint32_t(m.alpha[p >> 24]) << 24;
            }
        } else {
            for (int t = first; t <= last; ++t, fu += run.du, fv += run.dv) {
                const uint32_t p = pixels[size_t(fv >> Fraction) * size_t(width) + size_t(fu >> Fraction)];
                line[t] = uint32_t(m.alpha[p >> 24]) << 24 | m.Colour(p);
            }
        }
    });
}

namespace {

// One pixel: each channel d + (s - d) * a / 256, red and blue side by side, then green.
inline uint32_t BlendPixel(uint32_t s, uint32_t d, uint32_t a)
{
    const uint32_t rb = ((d & 0xFF00FFu) + ((((s & 0xFF00FFu) - (d & 0xFF00FFu)) * a) >> 8)) & 0xFF00FFu;
    const uint32_t g = ((d & 0x00FF00u) + ((((s & 0x00FF00u) - (d & 0x00FF00u)) * a) >> 8)) & 0x00FF00u;
    return (d & 0xFF000000u) | rb | g;
}

void BlendRun(const uint32_t* pixels, int width, const Modulation& m, const Rgba8& colour, const Run& run, uint32_t* line)
{
    int t = run.first;
    int64_t fu = run.u, fv = run.v;
#if defined(__SSE2__)
    // Four at a time: where the four come from and their blend are worked out together, only
    // the fetches are one by one. Positions fit 32 bits and a row's index 16 (x + y * width by
    // one multiply-add) for pictures under 32768 pixels a side.
    if (width < 32768 && run.last - run.first >= 3) {
        const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi32(0x00FFFFFF), rows = _mm_set1_epi32(int32_t(0xFFFF0000u));
        const __m128i fade = _mm_set1_epi32(colour.a + 1); // a * (fade + 1) / 256 is a * fade / 255 to a unit
        const __m128i tint = _mm_setr_epi16(colour.b + 1, colour.g + 1, colour.r + 1, 0, colour.b + 1, colour.g + 1, colour.r + 1, 0);
        const __m128i full = _mm_set1_epi16(256), across = _mm_set1_epi32(width << 16 | 1);
        const int32_t u0 = int32_t(fu), v0 = int32_t(fv), du = int32_t(run.du), dv = int32_t(run.dv);
        __m128i u = _mm_setr_epi32(u0, u0 + du, u0 + 2 * du, u0 + 3 * du), v = _mm_setr_epi32(v0, v0 + dv, v0 + 2 * dv, v0 + 3 * dv);
        const __m128i du4 = _mm_set1_epi32(4 * du), dv4 = _mm_set1_epi32(4 * dv);
        for (; t <= run.last - 3; t += 4) {
            const __m128i at4 = _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(u, Fraction), _mm_and_si128(v, rows)), across);
            u = _mm_add_epi32(u, du4);
            v = _mm_add_epi32(v, dv4);
            const __m128i s = _mm_setr_epi32(int32_t(pixels[_mm_cvtsi128_si32(at4)]),
                                             int32_t(pixels[_mm_cvtsi128_si32(_mm_shuffle_epi32(at4, 1))]),
                                             int32_t(pixels[_mm_cvtsi128_si32(_mm_shuffle_epi32(at4, 2))]),
                                             int32_t(pixels[_mm_cvtsi128_si32(_mm_shuffle_epi32(at4, 3))]));
            const __m128i a = _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(s, 24), fade), 8);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;
            __m128i* at = reinterpret_cast<__m128i*>(line + t);
            const __m128i d = _mm_loadu_si128(at);
            // The alpha of each pixel in all four of its 16-bit lanes.
            const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
            const __m128i aLo = _mm_unpacklo_epi32(a2, a2), aHi = _mm_unpackhi_epi32(a2, a2);
            __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
            if (!m.white) {
                sLo = _mm_srli_epi16(_mm_mullo_epi16(sLo, tint), 8);
                sHi = _mm_srli_epi16(_mm_mullo_epi16(sHi, tint), 8);
            }
            const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
            const __m128i rLo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo))), 8);
            const __m128i rHi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi))), 8);
            const __m128i r = _mm_packus_epi16(rLo, rHi);
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(r, low), _mm_andnot_si128(low, d)));
        }
        fu = run.u + int64_t(t - run.first) * run.du, fv = run.v + int64_t(t - run.first) * run.dv;
    }
#else
    (void)colour;
#endif
    for (; t <= run.last; ++t, fu += run.du, fv += run.dv) {
        const uint32_t p = pixels[size_t(fv >> Fraction) * size_t(width) + size_t(fu >> Fraction)];
        const uint32_t a = m.alpha[p >> 24];
        if (a) line[t] = BlendPixel(m.white ? p : m.Colour(p), line[t], a);
    }
}

// The same for small pictures (stars), smoothed: each pixel the four nearest source pixels
// weighed by how near they are, within the source rectangle.
void BlendSmoothRun(const uint32_t* pixels, int width, const PixelRect& part, const Modulation& m, const Run& run, uint32_t* line)
{
    const int64_t half = int64_t(1) << (Fraction - 1);
    const int x0 = part.x, y0 = part.y, x1 = part.x + part.w - 1, y1 = part.y + part.h - 1;
    int64_t fu = run.u - half, fv = run.v - half;
    for (int t = run.first; t <= run.last; ++t, fu += run.du, fv += run.dv) {
        int x = int(fu >> Fraction), y = int(fv >> Fraction);
        uint32_t wx = uint32_t(fu >> (Fraction - 8)) & 0xFF, wy = uint32_t(fv >> (Fraction - 8)) & 0xFF;
        if (x < x0) x = x0, wx = 0;
        if (y < y0) y = y0, wy = 0;
        const int xn = std::min(x + 1, x1), yn = std::min(y + 1, y1);
        const uint32_t* row = pixels + size_t(y) * size_t(width);
        const uint32_t* next = pixels + size_t(yn) * size_t(width);
        // Two channels at a time: red and blue, then alpha and green.
        auto mix = [](uint32_t a, uint32_t b, uint32_t w) {
            const uint32_t rb = (((a & 0xFF00FFu) * (256 - w) + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
            const uint32_t ag = ((((a >> 8) & 0xFF00FFu) * (256 - w) + ((b >> 8) & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
            return rb | ag << 8;
        };
        const uint32_t p = mix(mix(row[x], row[xn], wx), mix(next[x], next[xn], wx), wy);
        const uint32_t a = m.alpha[p >> 24];
        if (a) line[t] = BlendPixel(m.white ? p : m.Colour(p), line[t], a);
    }
}

} // namespace

void TurnedCopies::Blend(const uint32_t* pixels, int width, int height, const DrawCommand& c, float radius, uint32_t* screen,
                         int screenPitch, SDL_Rect area, bool smooth)
{
    const Modulation m(c.colour);
    const int sx0 = std::clamp(c.source.x, 0, width - 1), sy0 = std::clamp(c.source.y, 0, height - 1);
    const PixelRect part{sx0, sy0, std::clamp(c.source.x + c.source.w, sx0 + 1, width) - sx0,
                         std::clamp(c.source.y + c.source.h, sy0 + 1, height) - sy0};
    Rows(width, height, c, radius, area.x, area.y, area.w, area.h, [&](int index, const Run& run) {
        uint32_t* line = screen + size_t(area.y + index) * size_t(screenPitch) + size_t(area.x);
        if (smooth)
            BlendSmoothRun(pixels, width, part, m, run, line);
        else
            BlendRun(pixels, width, m, c.colour, run, line);
    });
}

float TurnedCopies::Reach(Source& s, const PixelRect& part)
{
    if (s.reachOf.w == part.w && s.reachOf.h == part.h && s.reachOf.x == part.x && s.reachOf.y == part.y) return s.reach;
    const int x0 = std::clamp(part.x, 0, s.width), y0 = std::clamp(part.y, 0, s.height);
    const int x1 = std::clamp(part.x + part.w, x0, s.width), y1 = std::clamp(part.y + part.h, y0, s.height);
    long long farthest = -1; // squared, in half pixels from the part's middle
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (s.pixels[size_t(y) * size_t(s.width) + size_t(x)] >> 24) {
                const long long dx = 2LL * (x - part.x) + 1 - part.w, dy = 2LL * (y - part.y) + 1 - part.h;
                farthest = std::max(farthest, dx * dx + dy * dy);
            }
    s.reachOf = part;
    s.reach = farthest < 0 ? 0.0f : float(std::sqrt(double(farthest)) / 2 + 1);
    return s.reach;
}

bool TurnedCopies::Draw(SDL_Renderer* renderer, const DrawCommand& c, int screenWidth, int screenHeight)
{
    if (c.colour.a == 0) return true;
    // Small pictures are smoothed, which only the way straight into the screen does.
    const bool smooth = c.target.w * c.target.h < SmoothTurnArea;
    SDL_Surface* screen = ScreenOf(renderer, screenWidth, screenHeight);
    if (smooth && !screen) return false;
    Source* s = Find(renderer, TextureOf(c.picture));
    if (!s) return false;
    s->drawn = true;

    // Where the turned copy can show: its turned box, within the reach of its drawn pixels when
    // it turns about its middle, on screen, inside the clip.
    const double a = c.angle * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
    const double cx = c.target.x + c.centre.x, cy = c.target.y + c.centre.y;
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (auto [px, py] : {std::pair{0.0, 0.0}, {double(c.target.w), 0.0}, {0.0, double(c.target.h)}, {double(c.target.w), double(c.target.h)}}) {
        const double qx = c.target.x + px - cx, qy = c.target.y + py - cy;
        const double x = cx + cs * qx - sn * qy, y = cy + sn * qx + cs * qy;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    float radius = 0;
    const bool aboutMiddle = std::abs(c.centre.x - c.target.w / 2) < 0.5f && std::abs(c.centre.y - c.target.h / 2) < 0.5f;
    if (aboutMiddle) {
        radius = Reach(*s, c.source) * std::max(c.target.w / float(c.source.w), c.target.h / float(c.source.h)) + 1;
        x0 = std::max(x0, cx - radius), x1 = std::min(x1, cx + radius);
        y0 = std::max(y0, cy - radius), y1 = std::min(y1, cy + radius);
    }
    SDL_Rect area{0, 0, screenWidth, screenHeight};
    if (SDL_RenderIsClipEnabled(renderer)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) return true;
    }
    const int ox0 = std::max(area.x, int(std::floor(x0))), oy0 = std::max(area.y, int(std::floor(y0)));
    const int ox1 = std::min(area.x + area.w, int(std::ceil(x1))), oy1 = std::min(area.y + area.h, int(std::ceil(y1)));
    if (ox0 >= ox1 || oy0 >= oy1) return true;
    const int w = ox1 - ox0, h = oy1 - oy0;

    // Straight into the screen when it can be reached: after what is queued before it.
    if (screen) {
        if (SDL_RenderFlush(renderer) == 0 && SDL_LockSurface(screen) == 0) {
            Blend(s->pixels.data(), s->width, s->height, c, radius, static_cast<uint32_t*>(screen->pixels), screen->pitch / 4,
                  {ox0, oy0, w, h}, smooth);
            SDL_UnlockSurface(screen);
            return true;
        }
        if (smooth) return false;
    }

    if (!s->turned || s->turnedWidth < w || s->turnedHeight < h) {
        if (s->turned) SDL_DestroyTexture(s->turned);
        s->turnedWidth = std::max(w, s->turnedWidth);
        s->turnedHeight = std::max(h, s->turnedHeight);
        s->turned = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->turnedWidth, s->turnedHeight);
        if (!s->turned) return false;
        // A new texture's pixels are whatever they are: every row is written whole the first time.
        s->written.assign(size_t(s->turnedHeight), Written{0, s->turnedWidth - 1});
        SDL_SetTextureBlendMode(s->turned, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect part{0, 0, w, h};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(s->turned, &part, &locked, &pitch) != 0) return false;
    Turn(s->pixels.data(), s->width, s->height, c, radius, static_cast<uint32_t*>(locked), pitch / 4, ox0, oy0, w, h, s->written.data());
    SDL_UnlockTexture(s->turned);
    const SDL_Rect there{ox0, oy0, w, h};
    return SDL_RenderCopy(renderer, s->turned, &part, &there) == 0;
}

SDL_Surface* TurnedCopies::ScreenOf(SDL_Renderer* renderer, int screenWidth, int screenHeight) const
{
    if (!useScreen_ || SDL_GetRenderTarget(renderer)) return nullptr;
    // SDL's software renderer draws a window's frame into the window's surface.
    SDL_Surface* screen = screen_;
    if (!screen)
        if (SDL_Window* window = SDL_RenderGetWindow(renderer)) screen = SDL_GetWindowSurface(window);
    if (!screen || screen->format->format != SDL_PIXELFORMAT_RGB888 || screen->w != screenWidth || screen->h != screenHeight) return nullptr;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    if (sx != 1 || sy != 1 || viewport.x != 0 || viewport.y != 0 || viewport.w != screenWidth || viewport.h != screenHeight) return nullptr;
    return screen;
}

void TurnedCopies::EndFrame()
{
    for (size_t i = sources_.size(); i-- > 0;) {
        Source& s = sources_[i];
        if (s.drawn) {
            s.drawn = false;
            continue;
        }
        if (s.turned) SDL_DestroyTexture(s.turned);
        sources_.erase(sources_.begin() + std::ptrdiff_t(i));
    }
}

} // namespace Platform
