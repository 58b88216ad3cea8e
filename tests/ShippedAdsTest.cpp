// The shipped scene with the shipped advertising profiles, headless: the banner strip leaves
// every button uncovered on phones of several shapes, and the reset button and the screenshot
// popup get their interstitials through the mediation whichever network serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "targets/headless/HeadlessTarget.h"
#include "ads/fallback/OstraAdsInterstitial.h"
#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/InterstitialAds.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/sim/SimAdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

using Platform::Rect;

struct AppRun {
    std::unique_ptr<DressUpApp::GameApp> game;
    std::string error;
};

AppRun Start(std::vector<std::string> args, const std::string& dir)
{
    args.insert(args.begin(), {"--headless", "--data-dir", dir});
    DressUpApp::ParsedOptions parsed = DressUpApp::ParseOptions(args);
    AppRun run;
    if (!parsed.error.empty()) {
        run.error = parsed.error;
        return run;
    }
    run.game = std::make_unique<DressUpApp::GameApp>(parsed.options, Platform::HeadlessTarget());
    if (!run.game->Error().empty() || !run.game->LoadScene() || !run.game->Run()) run.error = run.game->Error();
    return run;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Within(const Platform::SceneObject* object, const Platform::SceneObject& ancestor)
{
    for (; object; object = object->GetParent())
        if (object == &ancestor) return true;
    return false;
}

// Buttons in a scroll view slide under its arrows, behind its mask.
bool Scrolls(const Platform::SceneObject& object)
{
    for (const Platform::SceneObject* o = object.GetParent(); o; o = o->GetParent())
        if (o->GetComponent<Platform::ScrollRect>()) return true;
    return false;
}

// Where the banner shown lies, from the bottom left as buttons are measured; false for none.
bool ShownBanner(DressUpApp::GameApp& game, Rect& place)
{
    const Platform::Screen& screen = game.World().screen;
    for (size_t i = 0; i < Platform::SimAdScreen::BannerSlots; ++i) {
        const Platform::SimBanner& b = static_cast<Platform::SimBundle&>(game.Bundle()).AdScreen().Banners()[i];
        if (!b.visible) continue;
        place = Platform::SimAdScreen::BannerRect(b, screen); // from the top left, as drawn
        place.y = float(screen.height) - place.y - place.height;
        return true;
    }
    return false;
}

class ShippedAdsTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ShippedAdsTest, TheBannerCoversNoButtonOnPhonesOfSeveralShapes)
{
    struct Case {
        const char* window;
        const char* safeArea;
        const char* profile;
        int frames; // until the banner shows
    };
    const Case cases[] = {
        {"720x1280", "0,0,0,0", "fast", 60},
        {"1080x1920", "0,0,0,0", "fast", 60},
        {"1080x1920", "0,90,0,70", "fast", 60}, // a notch and a home bar
        {"1080x2400", "0,100,0,60", "fast", 60},
        {"1080x2520", "0,0,0,0", "fast", 60}, // 21:9, the narrowest canvas
        {"1280x720", "0,0,0,0", "fast", 60},
        {"1536x2048", "0,0,0,0", "fast", 60}, // a tablet
        {"720x1280", "0,0,0,0", "no_primary", 60 * 56}, // the fallback's banner, from 50 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " safe area " + c.safeArea + ", " + c.profile);
        AppRun run = Start({"--window", c.window, "--safe-area", c.safeArea, "--ads", c.profile, "--frames", std::to_string(c.frames)},
                        dir + "/" + std::to_string(&c - cases));
        ASSERT_EQ(run.error, "");
        Platform::World& world = run.game->World();
        Rect banner;
        ASSERT_TRUE(ShownBanner(*run.game, banner)) << "a banner shows";
        const Rect& safe = world.screen.safeArea;
        EXPECT_NEAR(banner.y, safe.y, 0.5) << "at the bottom of the safe area";
        EXPECT_GE(banner.height, 50 * Platform::SimAdScreen::Density(world.screen.width, world.screen.height) - 0.5);
        std::vector<std::pair<Platform::SceneObject*, Rect>> buttons;
        for (Platform::Button* b : world.FindObjectsOfType<Platform::Button>())
            if (auto* rt = b->GetSceneObject().GetComponent<Platform::RectTransform>())
                buttons.push_back({&b->GetSceneObject(), rt->GetScreenRect()});
        EXPECT_GT(buttons.size(), 20u) << "the item buttons among them";
        for (const auto& [object, place] : buttons) {
            EXPECT_FALSE(Overlap(place, banner)) << object->GetName() << " under the banner";
            // Nor does any button lie on another, on short screens and on narrow ones.
            for (const auto& [other, otherPlace] : buttons)
                if (object < other && !Within(object, *other) && !Within(other, *object) && !Scrolls(*object) && !Scrolls(*other)) {
                    EXPECT_FALSE(Overlap(place, otherPlace)) << object->GetName() << " on " << other->GetName();
                }
        }
    }
}

TEST_F(ShippedAdsTest, AfterTheWindowIsResizedTheBannerCoversNoButton)
{
    struct Case {
        const char* start;
        int width, height; // after the resize
    };
    for (const Case& c : {Case{"720x1280", 1280, 720}, Case{"1280x720", 720, 1280}, Case{"720x1280", 1080, 1920},
                          Case{"720x1280", 900, 1280}}) {
        SCOPED_TRACE(std::string(c.start) + " resized to " + std::to_string(c.width) + " x " + std::to_string(c.height));
        AppRun run = Start({"--window", c.start, "--ads", "fast", "--frames", "60"}, dir + "/" + c.start + std::to_string(c.width));
        ASSERT_EQ(run.error, "");
        Platform::World& world = run.game->World();
        Rect banner;
        ASSERT_TRUE(ShownBanner(*run.game, banner));
        world.screen.width = c.width;
        world.screen.height = c.height;
        world.screen.safeArea = {0, 0, float(c.width), float(c.height)};
        for (int frame = 0; frame < 240; ++frame) world.RunFrame();
        ASSERT_TRUE(ShownBanner(*run.game, banner)) << "the banner is back";
        EXPECT_NEAR(banner.width, float(c.width), 1) << "across the new width";
        int buttons = 0;
        for (Platform::Button* b : world.FindObjectsOfType<Platform::Button>())
            if (auto* rt = b->GetSceneObject().GetComponent<Platform::RectTransform>(); rt && b->GetSceneObject().IsActiveInHierarchy()) {
                ++buttons;
                EXPECT_FALSE(Overlap(rt->GetScreenRect(), banner)) << b->GetSceneObject().GetName() << " under the banner";
            }
        EXPECT_GT(buttons, 20);
    }
}

// Reset wipes the look in one tap: no button of a window over the game lies on it, or a tap
// that closes the window and the next at the same spot would wipe it; nor does it sit beside
// the music button.
TEST_F(ShippedAdsTest, NoWindowsButtonLeadsToTheResetButtonAndTheMusicIsNotItsNeighbour)
{
    const std::pair<const char*, const char*> shapes[] = {
        {"720x1280", "0,0,0,0"}, {"1080x1920", "0,90,0,70"}, {"1080x2400", "0,100,0,60"},
        {"1080x2520", "0,0,0,0"}, {"1280x720", "0,0,0,0"},   {"1536x2048", "0,0,0,0"},
    };
    const char* windows[] = {"LooksPanel", "PopupConfirm", "PopupUnequip", "PopupScreenshot", "MenuPanel", "AdmobTestPanel",
                             "DialogReward", "SparklePicker"};
    for (auto [window, safeArea] : shapes) {
        SCOPED_TRACE(std::string(window) + " safe area " + safeArea);
        AppRun run = Start({"--window", window, "--safe-area", safeArea, "--ads", "no_fill", "--frames", "5"},
                           dir + "/" + window + safeArea);
        ASSERT_EQ(run.error, "");
        Platform::World& world = run.game->World();
        auto placeOf = [&](const char* name) { return world.Find(name)->GetComponent<Platform::RectTransform>()->GetScreenRect(); };
        const Rect reset = placeOf("BtnReset"), music = placeOf("BtnMusic");
        const float gap = std::max({music.x - (reset.x + reset.width), reset.x - (music.x + music.width),
                                    music.y - (reset.y + reset.height), reset.y - (music.y + music.height)});
        EXPECT_GE(gap, reset.width) << "another button between them";
        for (const char* name : windows) {
            SCOPED_TRACE(name);
            Platform::SceneObject* found = nullptr;
            world.ForEachSceneObject([&](Platform::SceneObject& o) {
                if (o.GetName() == name) found = &o;
                return !found;
            });
            ASSERT_TRUE(found);
            Platform::SceneObject& over = *found;
            over.SetActive(true);
            over.localScale = {1, 1, 1}; // the sparkle picker opens by growing
            world.RunFrame();
            for (Platform::Button* b : world.FindObjectsOfType<Platform::Button>()) {
                if (!Within(&b->GetSceneObject(), over) || !b->GetSceneObject().IsActiveInHierarchy()) continue;
                Rect place = b->GetSceneObject().GetComponent<Platform::RectTransform>()->GetScreenRect();
                // A dim that closes its window when tapped is the whole screen.
                if (&b->GetSceneObject() == &over || b->GetSceneObject().GetName() == "Outside") continue;
                EXPECT_FALSE(Overlap(place, reset)) << b->GetSceneObject().GetName() << " on the reset button";
            }
            over.SetActive(false);
        }
    }
}

// The reset button after the first minute; 34 s later the screenshot button (its first press
// asks for the storage permission) and the close of the result popup, which asks for the next
// interstitial and for the banner.
constexpr const char* ResetThenPopup = "wait 60s\ntap BtnReset\nwait 34s\ntap BtnScreenshot\nwait 0.5s\ntap BtnScreenshot\n"
                                       "wait 0.5s\ntap PopupScreenshot/Window/BtnClose\nwait 1s\n";

struct ProfileCase {
    const char* profile;
    bool primaryServes;        // the primary network has loaded an ad by the first minute
    int primaryShown;          // primary interstitials shown and closed (or still showing)
    int fallbackShowFailures;  // fallback interstitial requests that found nothing to show
    friend void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.profile; }
};

class ShippedProfileTest : public ShippedAdsTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ShippedProfileTest, TheResetButtonAndThePopupAskTheNetworkThatServes)
{
    const ProfileCase& c = GetParam();
    TestSupport::WriteFile(dir + "/replay.txt", ResetThenPopup);
    TestSupport::LogCapture log;
    AppRun run = Start({"--ads", c.profile, "--platform", "android", "--permission-answer", "allow", "--replay", dir + "/replay.txt"},
                    dir + "/data");
    ASSERT_EQ(run.error, "");
    auto count = [&](const std::string& prefix) {
        int n = 0;
        for (const auto& l : log.All()) n += l.text.rfind(prefix, 0) == 0;
        return n;
    };
    ASSERT_EQ(CarefulAdmobIniter::Of(run.game->World()).admobAdsWorking == 1, c.primaryServes);
    const double now = run.game->World().time.time;
    const float primary = InterstitialAds::TimestampLastInterstitialShown(run.game->World());
    const float fallback = OstraAdsInterstitial::Of(run.game->World()).timestampLastInterstitialShown;
    // The popup's close was the last request, a second before the end; the reset 36 s before it.
    const float last = float(now - 1 - 1.0 / 60);
    if (c.primaryServes) {
        EXPECT_NEAR(primary, last, 2.0 / 60);
        EXPECT_EQ(fallback, 0);
        EXPECT_EQ(count("Showing Ad: "), 0);
    } else {
        EXPECT_NEAR(fallback, last, 2.0 / 60);
        EXPECT_EQ(primary, 0);
        EXPECT_EQ(count("Showing Ad: video"), 2) << "the reset's and the popup's";
    }
    EXPECT_EQ(count("AdMob Interstitial OnAdClosed") + (InterstitialAds::Of(run.game->World()).isShowing ? 1 : 0), c.primaryShown);
    EXPECT_EQ(count("Error showing Ad Unit video: "), c.fallbackShowFailures);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedProfile, ShippedProfileTest,
                         ::testing::Values(ProfileCase{"phone", true, 2, 0}, ProfileCase{"fast", true, 2, 0},
                                           ProfileCase{"no_primary", false, 0, 0}, ProfileCase{"no_fill", false, 0, 2},
                                           ProfileCase{"flaky", true, 2, 0}),
                         [](const auto& info) { return std::string(info.param.profile); });

// The primary network's first ads load at about 45 s, after the fallback network's interstitial
// at 31 s: its first interstitial still waits out the pause from that one.
TEST_F(ShippedAdsTest, ResetsEveryTwoSecondsGetNoPrimaryInterstitialInsideThePauseOfTheFallbacks)
{
    TestSupport::LogCapture log;
    AppRun run = Start({"--ads", DRESSUP_TEST_DIR "/ads/late_primary.json", "--platform", "android", "--replay",
                        DRESSUP_TEST_DIR "/replays/resets_every_2s.txt"},
                       dir + "/data");
    ASSERT_EQ(run.error, "");
    ASSERT_EQ(CarefulAdmobIniter::Of(run.game->World()).admobAdsWorking, 1);
    const float fallback = OstraAdsInterstitial::Of(run.game->World()).timestampLastInterstitialShown;
    const float primary = InterstitialAds::TimestampLastInterstitialShown(run.game->World());
    EXPECT_NEAR(fallback, 31, 0.05) << "the first reset went to the fallback network";
    EXPECT_GT(primary, fallback + 30);
    EXPECT_LE(primary, fallback + 30 + 2.05) << "the first reset after the pause";
    int primaryShown = 0;
    for (const auto& l : log.All()) primaryShown += l.text == "AdMob Interstitial OnAdClosed";
    EXPECT_EQ(primaryShown + (InterstitialAds::Of(run.game->World()).isShowing ? 1 : 0), 1);
}

TEST_F(ShippedAdsTest, EveryShippedProfileIsInTheTable)
{
    std::set<std::string> shipped;
    for (const auto& f : std::filesystem::directory_iterator(DRESSUP_CONTENT_DIR "/ads")) shipped.insert(f.path().stem().string());
    EXPECT_EQ(shipped, (std::set<std::string>{"phone", "fast", "no_primary", "no_fill", "flaky"}));
}

} // namespace
