#pragma once
// What the advertising stand-ins put on the screen: the full-screen advertisement that shows
// (a card with the network's name, the kind and a countdown, and a close button) and the
// banners, as an overlay that a window draws over the game. Frame thread only. Headless runs have
// nobody to press the close button, so the profile's viewer does.
//
// While a card shows, the game gets no touches, clicks or keys.

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Overlay.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/World.h"
#include "platform/sim/SimAdsProfile.h"

namespace Platform {

struct SimAdCard {
    std::string network;
    std::string kind;      // "Rewarded" or "Interstitial"
    bool rewarded = false;
    double startedAt = 0;  // real seconds
    double length = 5;     // seconds until the countdown ends
    // Called once, when the card goes: how long it was watched and whether the viewer
    // pressed close or skip (rather than leaving the ad some other way).
    std::function<void(double watched, bool skipped)> onClose;
};

struct SimBanner {
    std::string network;
    int widthPx = 0, heightPx = 0;
    bool visible = false;
    bool atTop = false; // else at the bottom; within the safe area, centred across it
};

class SimAdScreen : public FrameService, public Overlay {
public:
    // A person looks at the window and presses the close button; otherwise the viewer of
    // the profile acts.
    bool interactive = false;
    SimViewer viewer = SimViewer::Watch;
    double viewerAfter = 2;

    void Show(SimAdCard card, double now);
    bool IsShowing() const { return showing_; }
    const SimAdCard& Card() const { return card_; }
    double Remaining(double now) const;       // of the countdown, from 0
    // Screen pixels from the bottom left, as input has them.
    static Rect CloseButtonRect(const Screen& screen);
    // Closes the card now, as its close button does.
    void PressClose(double now);

    // Banners: one slot per network, drawn at the bottom (or top) centre of the safe area, as
    // phone SDKs keep them clear of notches and bars.
    SimBanner& Banner(size_t slot) { return banners_[slot]; }
    const SimBanner* Banners() const { return banners_; }
    static constexpr size_t BannerSlots = 2;
    // Density-independent pixels to screen pixels, taking the narrow side as about 360 dp.
    static double Density(int screenWidth, int screenHeight);
    // Where a banner of the slot lies: screen pixels from the top left, as the window draws.
    static Rect BannerRect(const SimBanner& banner, const Screen& screen);

    // Before the executor drains: the viewer acts, presses reach the card and not the game.
    void BeforeDrain(World& world) override;
    // A card counts down on screen; banners come and go with the networks' reports.
    FrameDue NextDue(const World&) const override { return showing_ ? FrameDue::Now() : FrameDue::Never(); }

    // The card over the whole screen while it shows, and the banners.
    void Describe(const World& world, OverlayDrawing& out) const override;
    void Attend() override { interactive = true; }

private:
    bool showing_ = false;
    SimAdCard card_;
    SimBanner banners_[BannerSlots];
    mutable std::string labels_[BannerSlots]; // the banners' texts, kept from frame to frame
};

} // namespace Platform
