// What the advertising stand-ins show over the game: the full-screen card of a shown
// advertisement (network, kind, countdown, close button) and the banners at the bottom.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/World.h"
#include "platform/sim/SimAdScreen.h"

namespace Platform {

namespace {

void AddRect(OverlayDrawing& out, ScreenRect r, Rgba8 c) { out.Fill(r, c); }

// Centred in `box`, on whole pixels.
void AddCentredText(OverlayDrawing& out, const std::string& text, int pixels, Rgba8 colour, ScreenRect box)
{
    out.Text(text, box, pixels, colour, LineAlignment::Centre, true, true);
}

void AddCard(const SimAdScreen& screen, const World& world, OverlayDrawing& list)
{
    const float w = float(world.screen.width), h = float(world.screen.height);
    const float unit = std::min(w, h) / 720.0f; // layout in the reference phone's pixels
    const SimAdCard& card = screen.Card();
    const double remaining = screen.Remaining(world.time.realtimeSinceStartup);
    const int seconds = int(std::ceil(remaining));

    AddRect(list, {0, 0, w, h}, {43, 24, 64, 255});
    // A column: header, kind, countdown, hint, bar. Tall enough for all of them on a
    // sideways screen too, where half the height would crowd the countdown onto the texts.
    const float headerH = 110 * unit, kindH = 50 * unit, hintH = 100 * unit, barSpace = 44 * unit;
    const float fixed = headerH + 30 * unit + kindH + hintH + barSpace;
    const float panelH = std::min(h * 0.9f, std::max(h * 0.5f, fixed + 200 * unit));
    ScreenRect panel{w * 0.1f, (h - panelH) / 2, w * 0.8f, panelH};
    AddRect(list, panel, {255, 247, 251, 255});
    ScreenRect header{panel.x, panel.y, panel.w, headerH};
    AddRect(list, header, {122, 77, 224, 255});
    AddCentredText(list, card.network + " - test ad", int(40 * unit), {255, 255, 255, 255}, header);
    ScreenRect kind{panel.x, header.y + header.h + 30 * unit, panel.w, kindH};
    AddCentredText(list, card.rewarded ? "Rewarded video" : "Interstitial", int(34 * unit), {90, 58, 110, 255}, kind);
    ScreenRect hintBox{panel.x + 20 * unit, panel.y + panel.h - barSpace - hintH, panel.w - 40 * unit, hintH};
    // The countdown: a big number between the kind and the hint, then what closing does now.
    ScreenRect count{panel.x, kind.y + kind.h, panel.w, hintBox.y - (kind.y + kind.h)};
    AddCentredText(list, seconds > 0 ? std::to_string(seconds) : "0", int(std::min(150 * unit, count.h * 0.8f)),
                   {122, 77, 224, 255}, count);
    std::string hint = card.rewarded ? (seconds > 0 ? "Watch to the end to earn the reward" : "Reward earned: close the ad")
                                     : (seconds > 0 ? "The ad ends in a moment" : "You can close the ad");
    AddCentredText(list, hint, int(30 * unit), {90, 58, 110, 255}, hintBox);
    // Bar of the time watched.
    float watched = card.length > 0 ? float(std::clamp(1 - remaining / card.length, 0.0, 1.0)) : 1;
    ScreenRect bar{panel.x + 40 * unit, panel.y + panel.h - 30 * unit - 14 * unit, panel.w - 80 * unit, 14 * unit};
    AddRect(list, bar, {246, 227, 238, 255});
    AddRect(list, {bar.x, bar.y, bar.w * watched, bar.h}, {76, 195, 138, 255});

    // The close button; input has it from the bottom left, the screen from the top left.
    Rect close = SimAdScreen::CloseButtonRect(world.screen);
    ScreenRect button{close.x, h - close.y - close.height, close.width, close.height};
    AddRect(list, button, {255, 255, 255, 255});
    AddCentredText(list, "X", int(close.height * 0.6f), {43, 24, 64, 255}, button);
}

void AddBanners(const SimAdScreen& screen, const World& world, OverlayDrawing& list, std::string* labels)
{
    for (size_t i = 0; i < SimAdScreen::BannerSlots; ++i) {
        const SimBanner& b = screen.Banners()[i];
        if (!b.visible || b.widthPx <= 0 || b.heightPx <= 0) continue;
        Rect place = SimAdScreen::BannerRect(b, world.screen);
        ScreenRect r{place.x, place.y, place.width, place.height};
        const float bh = place.height;
        AddRect(list, r, {214, 206, 222, 255});
        AddRect(list, {r.x + 2, r.y + 2, r.w - 4, r.h - 4}, {255, 255, 255, 255});
        // Made in storage kept from frame to frame: a banner on screen costs no allocation.
        std::string& label = labels[i];
        label.assign(b.network).append(" - test banner");
        AddCentredText(list, label, int(std::max(12.0f, bh * 0.36f)), {110, 96, 122, 255}, r);
    }
}

} // namespace

void SimAdScreen::Describe(const World& world, OverlayDrawing& out) const
{
    AddBanners(*this, world, out, labels_);
    if (showing_) AddCard(*this, world, out);
}

} // namespace Platform
