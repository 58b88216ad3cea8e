// The shipped scene with the shipped advertising profiles, headless: the banner strip leaves
// every button uncovered on phones of several shapes, and the reset button and the screenshot
// popup get their interstitials through the mediation whichever network serves.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TestSupport.h"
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
    run.game = std::make_unique<DressUpApp::GameApp>(parsed.options, std::make_unique<Platform::HeadlessBackend>());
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
        const Platform::SimBanner* shown = nullptr;
        for (size_t i = 0; i < Platform::SimAdScreen::BannerSlots; ++i)
            if (run.game->AdScreen().Banners()[i].visible) shown = &run.game->AdScreen().Banners()[i];
        ASSERT_TRUE(shown) << "a banner shows";
        // From the top left, as drawn; buttons are measured from the bottom left.
        Rect banner = Platform::SimAdScreen::BannerRect(*shown, world.screen);
        banner.y = float(world.screen.height) - banner.y - banner.height;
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
    ASSERT_EQ(CarefulAdmobIniter::admobAdsWorking == 1, c.primaryServes);
    const double now = run.game->World().time.time;
    const float primary = InterstitialAds::TimestampLastInterstitialShown();
    const float fallback = OstraAdsInterstitial::timestampLastInterstitialShown;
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
    EXPECT_EQ(count("AdMob Interstitial OnAdClosed") + (InterstitialAds::isShowing ? 1 : 0), c.primaryShown);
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
    ASSERT_EQ(CarefulAdmobIniter::admobAdsWorking, 1);
    const float fallback = OstraAdsInterstitial::timestampLastInterstitialShown;
    const float primary = InterstitialAds::TimestampLastInterstitialShown();
    EXPECT_NEAR(fallback, 31, 0.05) << "the first reset went to the fallback network";
    EXPECT_GT(primary, fallback + 30);
    EXPECT_LE(primary, fallback + 30 + 2.05) << "the first reset after the pause";
    int primaryShown = 0;
    for (const auto& l : log.All()) primaryShown += l.text == "AdMob Interstitial OnAdClosed";
    EXPECT_EQ(primaryShown + (InterstitialAds::isShowing ? 1 : 0), 1);
}

TEST_F(ShippedAdsTest, EveryShippedProfileIsInTheTable)
{
    std::set<std::string> shipped;
    for (const auto& f : std::filesystem::directory_iterator(DRESSUP_CONTENT_DIR "/ads")) shipped.insert(f.path().stem().string());
    EXPECT_EQ(shipped, (std::set<std::string>{"phone", "fast", "no_primary", "no_fill", "flaky"}));
}

} // namespace
