#include "platform/sim/SimAdScreen.h"

#include <algorithm>

namespace Platform {

void SimAdScreen::Show(SimAdCard card, double now)
{
    // A second full-screen ad over the first is what a phone refuses; the caller has already
    // reported it as a show failure.
    card_ = std::move(card);
    card_.startedAt = now;
    showing_ = true;
}

double SimAdScreen::Remaining(double now) const
{
    return showing_ ? std::max(0.0, card_.length - (now - card_.startedAt)) : 0;
}

Rect SimAdScreen::CloseButtonRect(const Screen& screen)
{
    float side = std::max(48.0f, 0.1f * float(std::min(screen.width, screen.height)));
    float margin = side * 0.3f;
    // In the safe area's top right corner: a notch or a rounded corner would take it.
    const Rect& safe = screen.safeArea;
    return {safe.x + safe.width - margin - side, safe.y + safe.height - margin - side, side, side};
}

double SimAdScreen::Density(int screenWidth, int screenHeight)
{
    return std::max(1.0, double(std::min(screenWidth, screenHeight)) / 360.0);
}

Rect SimAdScreen::BannerRect(const SimBanner& banner, const Screen& screen)
{
    // The safe area is from the bottom left; the result from the top left.
    const Rect& safe = screen.safeArea;
    float w = std::min(safe.width, float(banner.widthPx)), h = std::min(safe.height, float(banner.heightPx));
    float x = safe.x + (safe.width - w) / 2;
    float safeTop = float(screen.height) - (safe.y + safe.height);
    float y = banner.atTop ? safeTop : float(screen.height) - safe.y - h;
    return {x, y, w, h};
}

void SimAdScreen::PressClose(double now)
{
    if (!showing_) return;
    showing_ = false;
    // The card is gone before its owner hears of it, so that the owner may show another.
    auto onClose = std::move(card_.onClose);
    card_.onClose = nullptr;
    if (onClose) onClose(now - card_.startedAt, true);
}

void SimAdScreen::BeforeDrain(World& world)
{
    if (!showing_) return;
    const double now = world.time.realtimeSinceStartup;
    Input& input = world.input;
    if (interactive) {
        Rect close = CloseButtonRect(world.screen);
        bool pressed = false;
        for (const Touch& t : input.touches)
            pressed = pressed || (t.phase == TouchPhase::Began && close.Contains(t.position));
        if (input.mouseButtonDown && close.Contains({input.mousePosition.x, input.mousePosition.y})) pressed = true;
        if (pressed) PressClose(now);
    } else {
        double watched = now - card_.startedAt;
        double leaveAt = viewer == SimViewer::Watch ? card_.length : std::min(viewerAfter, card_.length);
        if (watched >= leaveAt) {
            showing_ = false;
            auto onClose = std::move(card_.onClose);
            card_.onClose = nullptr;
            if (onClose) onClose(watched, viewer == SimViewer::Skip);
        }
    }
    // The advertisement covers the game: nothing of this frame's input reaches it.
    input.touches.clear();
    input.mouseButtonDown = input.mouseButtonUp = false;
    input.keysDown.clear();
}

} // namespace Platform
