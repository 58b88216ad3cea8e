/*
 * Turns the state of the simulated advertisements into rectangles and texts appended to the
 * frame's draw list. Banners go in first and the full-screen card after them, so an open card
 * covers them. Nothing is kept between frames: countdown, hint and progress bar are worked out
 * anew from the World's real time, and positions from its current screen size. The shared helpers
 * add one command each, and the text cache supplies the textures.
 */
#include "platform/backends/sdl/SdlAdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/World.h"
#include "platform/sim/SimAdScreen.h"

namespace Platform {

namespace {

void AddRect(DrawList& list, SDL_FRect r, SDL_Color c)
{
    DrawCommand command;
    command.target = r;
    command.colour = c;
    list.Add(command);
}

// `y` is the top of the text's box; the text is centred across `box`.
void AddCentredText(DrawList& list, TextCache& texts, const std::string& text, int pixels, Rgba8 colour, SDL_FRect box)
{
    // The box's width goes along as a limit for the text, which is centred vertically too: a text
    // 30 high in a box 100 high starts 35 below its top.
    TextTexture t = texts.Get(text, TextFit{pixels, pixels, int(box.w), 0}, colour, LineAlignment::Centre);
    // A text without a texture is left out and the rest of the card is still drawn.
    if (!t.texture) return;
    DrawCommand command;
    command.texture = t.texture;
    command.source = {0, 0, t.width, t.height};
    // Rounded to whole pixels and drawn at the texture's own size, so the letters are not blurred
    // by resampling.
    command.target = {std::round(box.x + (box.w - float(t.width)) / 2), std::round(box.y + (box.h - float(t.height)) / 2),
                      float(t.width), float(t.height)};
    list.Add(command);
}

void AddCard(const SimAdScreen& screen, const World& world, TextCache& texts, DrawList& list)
{
    const float w = float(world.screen.width), h = float(world.screen.height);
    // On a 1080x1920 screen the unit is 1.5, which makes the 110 of the header 165 pixels.
    const float unit = std::min(w, h) / 720.0f; // layout in the reference phone's pixels
    const SimAdCard& card = screen.Card();
    const double remaining = screen.Remaining(world.time.realtimeSinceStartup);
    // Rounded up, so 0.2 seconds left still shows 1. The number reaches 0, and the hint changes,
    // only once no time remains.
    const int seconds = int(std::ceil(remaining));

    AddRect(list, {0, 0, w, h}, {43, 24, 64, 255});
    SDL_FRect panel{w * 0.1f, h * 0.25f, w * 0.8f, h * 0.5f};
    AddRect(list, panel, {255, 247, 251, 255});
    SDL_FRect header{panel.x, panel.y, panel.w, 110 * unit};
    AddRect(list, header, {122, 77, 224, 255});
    AddCentredText(list, texts, card.network + " - test ad", int(40 * unit), {255, 255, 255, 255}, header);
    AddCentredText(list, texts, card.rewarded ? "Rewarded video" : "Interstitial", int(34 * unit), {90, 58, 110, 255},
                   {panel.x, header.y + header.h + 30 * unit, panel.w, 50 * unit});
    // The countdown: a big number, then what closing does now.
    AddCentredText(list, texts, seconds > 0 ? std::to_string(seconds) : "0", int(150 * unit), {122, 77, 224, 255},
                   {panel.x, panel.y + panel.h * 0.36f, panel.w, 180 * unit});
    std::string hint = card.rewarded ? (seconds > 0 ? "Watch to the end to earn the reward" : "Reward earned: close the ad")
                                     : (seconds > 0 ? "The ad ends in a moment" : "You can close the ad");
    AddCentredText(list, texts, hint, int(30 * unit), {90, 58, 110, 255},
                   {panel.x + 20 * unit, panel.y + panel.h - 160 * unit, panel.w - 40 * unit, 100 * unit});
    // Bar of the time watched.
    float watched = card.length > 0 ? float(std::clamp(1 - remaining / card.length, 0.0, 1.0)) : 1;
    // The fill follows the share watched: with 7.5 of 30 seconds remaining it is 1 - 0.25, three
    // quarters of the bar. An advertisement without a length shows a full one.
    SDL_FRect bar{panel.x + 40 * unit, panel.y + panel.h - 30 * unit - 14 * unit, panel.w - 80 * unit, 14 * unit};
    AddRect(list, bar, {246, 227, 238, 255});
    AddRect(list, {bar.x, bar.y, bar.w * watched, bar.h}, {76, 195, 138, 255});

    // The close button; input has it from the bottom left, the screen from the top left.
    Rect close = SimAdScreen::CloseButtonRect(world.screen.width, world.screen.height);
    // On a screen 1920 high, a button 80 high with its bottom at 1800 has its top at 1920 - 1800 -
    // 80 = 40. Drawing from CloseButtonRect ties the picture to the rectangle that class defines.
    SDL_FRect button{close.x, h - close.y - close.height, close.width, close.height};
    AddRect(list, button, {255, 255, 255, 255});
    AddCentredText(list, texts, "X", int(close.height * 0.6f), {43, 24, 64, 255}, button);
}

void AddBanners(const SimAdScreen& screen, const World& world, TextCache& texts, DrawList& list)
{
    for (size_t i = 0; i < SimAdScreen::BannerSlots; ++i) {
        const SimBanner& b = screen.Banners()[i];
        // Slots that are hidden or have no size yet draw nothing.
        if (!b.visible || b.widthPx <= 0 || b.heightPx <= 0) continue;
        Rect place = SimAdScreen::BannerRect(b, world.screen);
        SDL_FRect r{place.x, place.y, place.width, place.height};
        const float bh = place.height;
        AddRect(list, r, {214, 206, 222, 255});
        // The inset of 2 pixels on each side leaves the darker rectangle below visible as a
        // border.
        AddRect(list, {r.x + 2, r.y + 2, r.w - 4, r.h - 4}, {255, 255, 255, 255});
        // The text is 36% of the banner's height but at least 12 pixels: 100 gives 36, and 30
        // gives 12 instead of 10.8.
        AddCentredText(list, texts, b.network + " - test banner", int(std::max(12.0f, bh * 0.36f)), {110, 96, 122, 255}, r);
    }
}

} // namespace

void AddAdOverlay(const SimAdScreen& screen, const World& world, TextCache& texts, DrawList& list)
{
    AddBanners(screen, world, texts, list);
    if (screen.IsShowing()) AddCard(screen, world, texts, list);
}

} // namespace Platform
