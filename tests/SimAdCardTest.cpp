// The stand-ins' full-screen advertisement as a player sees it on any phone shape.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Overlay.h"
#include "platform/runtime/World.h"
#include "platform/sim/SimAdScreen.h"

using namespace Platform;

namespace {

bool Inside(ScreenRect inner, ScreenRect outer)
{
    // Half a pixel of slack on each side absorbs rounding in the layout: a box that starts at -0.4
    // still counts as inside a screen that starts at 0, one at -0.6 does not.
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

bool Overlap(ScreenRect a, ScreenRect b)
{
    // The comparisons are strict, so boxes that only share an edge are apart: one over 0 to 10 and
    // one over 10 to 20 fail the test 10 < 10.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Its texts never lie on each other and fit their boxes, the card stays on screen, and its close
// button is inside the safe area, where a notch or a rounded corner cannot take it.
TEST(SimAdCardTest, TextsKeepApartAndTheCloseButtonIsInTheSafeAreaOnEveryScreen)
{
    struct Case {
        const char* what;
        Screen screen;
    };
    // The last four numbers are the safe area as x, y, width and height. The tall phone's runs
    // from y 70 to 1470 of 1560, which leaves 70 at one end and 90 at the other.
    const Case cases[] = {
        {"portrait", {720, 1280, 96, {0, 0, 720, 1280}}},
        {"landscape", {1280, 720, 96, {0, 0, 1280, 720}}},
        {"a tall phone with a notch", {720, 1560, 96, {0, 70, 720, 1400}}},
        {"sideways with a notch", {1560, 720, 96, {90, 0, 1400, 720}}},
        {"a wide, low window", {1600, 480, 96, {0, 0, 1600, 480}}},
    };
    for (bool rewarded : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (rewarded ? ", rewarded" : ", interstitial"));
            World world;
            world.screen = c.screen;
            SimAdScreen ads;
            SimAdCard card;
            card.network = "AdMob";
            card.rewarded = rewarded;
            ads.Show(card, world.time.realtimeSinceStartup);
            OverlayDrawing drawn;
            ads.Describe(world, drawn);

            const ScreenRect screen{0, 0, float(c.screen.width), float(c.screen.height)};
            std::vector<ScreenRect> texts;
            for (size_t i = 0; i < drawn.Count(); ++i) {
                const OverlayItem& item = drawn[i];
                EXPECT_TRUE(Inside(item.box, screen)) << (item.text ? item.words : "a rectangle");
                // Rectangles and the close button's X are held only to the screen check above;
                // texts may lie on rectangles.
                if (!item.text || item.words == "X") continue;
                EXPECT_LE(float(item.pixelSize), item.box.h + 0.5f) << item.words << " is taller than its box";
                // Comparing with the earlier texts alone still covers each pair once.
                for (ScreenRect other : texts) EXPECT_FALSE(Overlap(item.box, other)) << item.words << " on another text";
                texts.push_back(item.box);
            }
            // Without this count, a card that drew no text at all would pass the loop above.
            EXPECT_EQ(texts.size(), 4u) << "the network, the kind, the countdown and the hint";

            const Rect close = SimAdScreen::CloseButtonRect(c.screen), safe = c.screen.safeArea;
            EXPECT_TRUE(Inside({close.x, close.y, close.width, close.height}, {safe.x, safe.y, safe.width, safe.height}));
        }
}

} // namespace
