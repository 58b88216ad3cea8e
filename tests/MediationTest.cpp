// The primary interstitials and banner, the mediation between the two networks and the hidden
// diagnostics panel, on the simulated SDKs driven by the frame clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "AdsFixture.h"
#include "ads/MediatonControl.h"
#include "ads/fallback/OstraAdsBanner.h"
#include "ads/fallback/OstraAdsInterstitial.h"
#include "ads/primary/AdmobTestPanel.h"
#include "ads/primary/BannerAds.h"
#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/InterstitialAds.h"
#include "platform/runtime/SettingsStore.h"
#include "platform/sdk/PrimaryAdsSdk.h"
#include "platform/ui/Text.h"

namespace {

using namespace TestSupport;
using Platform::RuntimePlatform;
using Platform::SimAdsProfile;

// The tests count and time preloads by this exact log text, so it has to match the line the game
// logs to the letter.
constexpr const char* Preloading = "Preloading AdMob Interstitial";
constexpr RuntimePlatform Android = RuntimePlatform::Android;

// The 1e-9 slack absorbs rounding in the summed frame times, so a target of 31 is not overshot by
// a frame when the clock reads a hair under 31. The limit of at + 1 turns a stalled clock into a
// failure instead of an endless loop.
void RunTo(AdsGame& g, double at) { ASSERT_TRUE(g.RunUntil([&] { return g.Now() >= at - 1e-9; }, at + 1)); }

// Adds each comparison as 0 or 1 over the whole run's request list, so the result is a running
// total since the game started, preloads included.
size_t Requests(AdsGame& g, const std::string& kind)
{
    size_t n = 0;
    for (const auto& r : g.primary().Requests()) n += r.kind == kind;
    return n;
}

// The tests read the first slot on the simulated screen as the primary network's banner. The
// screen must already have a slot when this is called.
const Platform::SimBanner& PrimaryBannerSlot(AdsGame& g) { return g.screen().Banners()[0]; }

// With the 30 s pause and a timestamp of 0 at start, the call at 20 is too early and 31 passes and
// becomes the new timestamp. 50 is then only 19 s later, 61 is exactly 30 and still refused, and
// 61.5 passes. The same calls run with and without a loaded ad, because the timestamp must move
// either way.
TEST(PrimaryInterstitialTest, AnAttemptPassesOnlyOnceThePauseIsExceededAndTakesTheTimeEvenWithNothingLoaded)
{
    // Game times of the calls and whether each passes the pause: 61 is exactly 30 s after 31.
    const std::pair<double, bool> calls[] = {{20, false}, {31, true}, {50, false}, {61, false}, {61.5, true}};
    for (bool fills : {true, false}) {
        SCOPED_TRACE(fills ? "with an interstitial loaded" : "after a silent load failure");
        SimAdsProfile p = QuickProfile();
        p.primary.interstitial.fill = fills ? 1 : 0;
        AdsGame g(p, AllAdsScene(), "", Android);
        RunTo(g, 2);
        // On a phone the first one is loaded as soon as the SDK is up; a failure says nothing.
        ASSERT_EQ(g.Count(Preloading), 1u);
        // The pointer is tested first because a failed load may leave no ad object at all; a null
        // pointer and an unloaded ad both count as not loaded.
        EXPECT_EQ(InterstitialAds::Of(g.world()).adMobInterstitial && InterstitialAds::Of(g.world()).adMobInterstitial->IsLoaded(), fills);
        for (const auto& [at, passes] : calls) {
            RunTo(g, at);
            // Both values are taken just before the call, so a refused attempt can be shown to
            // leave the timestamp and the preload count untouched.
            const float before = InterstitialAds::TimestampLastInterstitialShown(g.world());
            const size_t preloads = g.Count(Preloading);
            InterstitialAds::Show_NotOften(g.world());
            EXPECT_FLOAT_EQ(InterstitialAds::TimestampLastInterstitialShown(g.world()), passes ? float(g.Now()) : before) << "at " << at;
            EXPECT_EQ(g.screen().IsShowing(), passes && fills) << "at " << at;
            EXPECT_EQ(InterstitialAds::Of(g.world()).isShowing, passes && fills) << "at " << at;
            // With nothing loaded a passing attempt only starts a load, in place of the old one.
            EXPECT_EQ(g.Count(Preloading), preloads + (passes && !fills ? 1 : 0)) << "at " << at;
        }
        // With fill, the start-up load and the reload after the first ad closes make 2, the ad
        // shown at 61.5 still being open. Without fill, the start-up load and one for each passing
        // call, at 31 and 61.5, make 3.
        EXPECT_EQ(Requests(g, "interstitial"), fills ? 2u : 3u);
    }
}

TEST(PrimaryInterstitialTest, AClosedInterstitialIsLetGoAndTheNextLoadedAtOnce)
{
    AdsGame g(QuickProfile(), AllAdsScene(), "", Android);
    RunTo(g, 31);
    // This extra shared reference keeps the old ad object alive after the game drops it, so that
    // it can still be asked whether it was destroyed and compared with its successor.
    std::shared_ptr<Platform::InterstitialAd> shown = InterstitialAds::Of(g.world()).adMobInterstitial;
    InterstitialAds::Show_NotOften(g.world());
    ASSERT_TRUE(g.screen().IsShowing());
    // Nothing here closes the ad: the simulated one ends by itself as the frames run, and the 5 s
    // limit catches one that stays open.
    ASSERT_TRUE(g.RunUntil([&] { return g.Logged("AdMob Interstitial OnAdClosed"); }, 5));
    const double closedAt = g.Now();
    // The close and the new load are logged in that order, in the same frame.
    std::vector<std::string> lines;
    for (const auto& l : g.Log())
        if (l.text == "AdMob Interstitial OnAdClosed" || l.text == Preloading) lines.push_back(l.text);
    // The first entry is the start-up load, which the log still holds; only the last two belong to
    // the close.
    EXPECT_EQ(lines, (std::vector<std::string>{Preloading, "AdMob Interstitial OnAdClosed", Preloading}));
    // An exact comparison is right here: both times are readings of the same frame clock, so they
    // are equal only when the reload falls in the very frame of the close.
    EXPECT_EQ(g.Times(Preloading).back(), closedAt);
    EXPECT_TRUE(Platform::SimPrimaryAds::IsDestroyed(*shown));
    EXPECT_NE(InterstitialAds::Of(g.world()).adMobInterstitial, shown);
    EXPECT_EQ(Requests(g, "interstitial"), 2u);
    // Still showing, as far as the game knows, until 0.2 s after that load began.
    RunTo(g, closedAt + 0.15);
    EXPECT_TRUE(InterstitialAds::Of(g.world()).isShowing);
    RunTo(g, closedAt + 0.25);
    EXPECT_FALSE(InterstitialAds::Of(g.world()).isShowing);
    RunTo(g, closedAt + 1);
    EXPECT_TRUE(InterstitialAds::Of(g.world()).adMobInterstitial->IsLoaded());
}

// The call at 31 is already outside the 30 s pause, so it passes. It finds nothing loaded, starts
// the first load and shows nothing.
TEST(PrimaryInterstitialTest, ADesktopRunLoadsOnlyWhenAScreenFirstAsks)
{
    AdsGame g(QuickProfile(), AllAdsScene());
    RunTo(g, 31);
    EXPECT_EQ(g.Count(Preloading), 0u);
    InterstitialAds::Show_NotOften(g.world());
    EXPECT_EQ(g.Count(Preloading), 1u);
    EXPECT_FALSE(g.screen().IsShowing());
}

TEST(PrimaryInterstitialTest, APauseThatIsNoNumberKeepsTheOldOneWithAWarning)
{
    AdsGame g(QuickProfile(), AllAdsScene());
    InterstitialAds& ads = *InterstitialAds::Instance(g.world());
    // A valid value that differs from the usual 30 comes first, so that keeping the old pause can
    // be told apart from falling back to a built-in one.
    ads.SetMinPauseBtwInterstitials("45.5");
    EXPECT_FLOAT_EQ(InterstitialAds::MinPause(g.world()), 45.5f);
    // These cover empty text, plain words, a number with trailing characters, a value that is no
    // number though many parsers accept it, and one too large for a float. Each must be refused
    // whole: a pause of 12 taken from \"12s\" would fail the test.
    for (const char* bad : {"", "soon", "12s", "nan", "1e99"}) {
        // A new capture for each value keeps the warning count at one per call instead of adding
        // up over the loop.
        LogCapture log;
        ads.SetMinPauseBtwInterstitials(bad);
        EXPECT_FLOAT_EQ(InterstitialAds::MinPause(g.world()), 45.5f) << bad;
        ASSERT_EQ(log.Warnings().size(), 1u) << bad;
        // Searching backwards from position 0 makes this a prefix test, which leaves the parser's
        // own error text after it free to vary.
        EXPECT_EQ(log.Warnings()[0].rfind("Can't parse minPauseBtwInterstitialsSec, using default value 45.5. Error: ", 0), 0u)
            << log.Warnings()[0];
    }
}

TEST(SingleAdsControllerTest, ACopyInALaterSceneDestroysItsOwnObjectAndTheFirstOutlivesItsScene)
{
    AdsGame g(QuickProfile(), AllAdsScene());
    RunTo(g, 2);
    // The addresses are kept to prove later that the very same components survive, not merely that
    // some instance exists.
    InterstitialAds* interstitials = InterstitialAds::Instance(g.world());
    BannerAds* banner = BannerAds::Instance(g.world());
    ASSERT_TRUE(interstitials && banner && banner->View());
    // Each new object carries a second copy of a component that allows one instance. The copy has
    // to remove its own object and leave the first instance in place.
    g.game().Load(R"({"name": "later", "objects": [
        {"name": "LaterInterstitials", "components": [{"type": "InterstitialAds"}]},
        {"name": "LaterBanner", "components": [{"type": "BannerAds"}]}]})");
    // The scene that held the first copies goes away here, so they are found afterwards only if
    // they do not depend on it. The frames up to 4 s give pending destruction time to happen.
    g.world().UnloadScene(1);
    RunTo(g, 4);
    EXPECT_EQ(g.world().Find("LaterInterstitials"), nullptr);
    EXPECT_EQ(g.world().Find("LaterBanner"), nullptr);
    EXPECT_EQ(InterstitialAds::Instance(g.world()), interstitials);
    EXPECT_EQ(BannerAds::Instance(g.world()), banner);
    EXPECT_EQ(g.world().FindObjectsOfType<BannerAds>().size(), 1u);
    // A count of one shows that the later copy never got as far as requesting a banner of its own.
    EXPECT_EQ(g.Count("Requesting Banner Ad."), 1u);
    EXPECT_TRUE(PrimaryBannerSlot(g).visible) << "the first banner stays";
}

// With rewarded and interstitial ads never filling, a rise of admobAdsWorking can come only from
// the banner, and loadDelay decides when.
SimAdsProfile OnlyTheBannerFills(double loadDelay)
{
    SimAdsProfile p = QuickProfile();
    p.primary.rewarded.fill = p.primary.interstitial.fill = 0;
    p.primary.banner.loadDelay = loadDelay;
    return p;
}

TEST(PrimaryBannerTest, TheBannerIsRequestedOnceTheSdkIsUpAndItsLoadEndsTheWait)
{
    AdsGame g(OnlyTheBannerFills(12), AllAdsScene());
    ASSERT_TRUE(g.RunUntil([&] { return CarefulAdmobIniter::Of(g.world()).state == CarefulAdmobIniter::InitState::Finish; }, 2));
    const double upAt = g.Now();
    ASSERT_TRUE(g.RunUntil([&] { return g.Logged("Requesting Banner Ad."); }, 0.1));
    // One frame is 1/60 s; the factor 1.01 allows for rounding but not for a second frame.
    EXPECT_LE(g.Now() - upAt, 1.01 / 60);
    auto views = g.primary().BannerViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].adUnitId, "test-primary-banner");
    EXPECT_EQ(views[0].size, (Platform::AdSize{360, 56})) << "the full width of a 720-pixel phone";
    EXPECT_EQ(views[0].position, Platform::AdPosition::Bottom);
    // The request goes out a little after time 0 and the load takes 12 s, so at 12 the banner is
    // still on its way and at 13.5 it must have arrived.
    RunTo(g, 12);
    EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).admobAdsWorking, 0);
    EXPECT_FALSE(PrimaryBannerSlot(g).visible);
    RunTo(g, 13.5);
    EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).admobAdsWorking, 1);
    EXPECT_EQ(g.Count("Admob init."), 1u);
    EXPECT_TRUE(PrimaryBannerSlot(g).visible) << "shown as it loads, with no call";
    // 720 pixels across 360 units is 2 pixels per unit, so the height of 56 units becomes 112
    // pixels.
    EXPECT_EQ(PrimaryBannerSlot(g).heightPx, 112);
    // By 60 s the fallback network would have been started had no primary ad loaded; the banner
    // alone is enough to prevent that.
    RunTo(g, 60);
    EXPECT_TRUE(g.fallback().Starts().empty());
    EXPECT_FALSE(CarefulAdmobIniter::Of(g.world()).offAdmob);

    // Created again: the old view goes, a new one is requested and takes its place.
    BannerAds::Instance(g.world())->CreateBanner();
    views = g.primary().BannerViews();
    // The simulated SDK keeps dropped views in its list, so the count grows to 2 and the live flag
    // tells the old view from the new one.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_FALSE(views[0].live);
    EXPECT_TRUE(views[1].live);
    EXPECT_EQ(g.Count("Requesting Banner Ad."), 2u);
    EXPECT_EQ(Requests(g, "banner"), 2u);
    // The second load also takes 12 s, from 60 to about 72, so 73 leaves a second to spare.
    RunTo(g, 73);
    EXPECT_TRUE(PrimaryBannerSlot(g).visible);
}

// Hiding goes to both networks without asking which one serves the banner, while showing goes only
// to the one in use. A single request and a single view at the end prove that the banner was
// hidden and brought back, not loaded anew.
TEST(PrimaryBannerTest, HideThenShowBringsTheSameBannerBackAndHidingAsksBothNetworks)
{
    AdsGame g(QuickProfile(), AllAdsScene());
    RunTo(g, 3);
    ASSERT_EQ(CarefulAdmobIniter::Of(g.world()).admobAdsWorking, 1);
    ASSERT_TRUE(PrimaryBannerSlot(g).visible);
    MediatonControl::HideBanner(g.world());
    g.Frames(1);
    EXPECT_FALSE(PrimaryBannerSlot(g).visible);
    EXPECT_EQ(g.fallback().BannerHides(), 1) << "though the fallback network never started";
    MediatonControl::ShowBanner(g.world());
    g.Frames(1);
    EXPECT_TRUE(PrimaryBannerSlot(g).visible);
    EXPECT_EQ(Requests(g, "banner"), 1u);
    EXPECT_EQ(g.primary().BannerViews().size(), 1u);
    EXPECT_TRUE(g.fallback().Shows().empty()) << "the primary network serves the banner";
}

TEST(PrimaryRequestsTest, EveryRequestAsksForAdsRatedForAllAges)
{
    AdsGame g(QuickProfile(), AllAdsScene(), "", Android);
    RunTo(g, 31);
    InterstitialAds::Show_NotOften(g.world());
    RunTo(g, 36);
    std::set<std::string> kinds;
    for (const auto& r : g.primary().Requests()) {
        kinds.insert(r.kind);
        if (r.kind == "interstitial") {
            EXPECT_EQ(r.adUnitId, "test-primary-interstitial");
        }
        // The whole map is compared, so a missing rating and an unexpected additional extra both
        // fail.
        EXPECT_EQ(r.request.extras, (std::map<std::string, std::string>{{"max_ad_content_rating", "G"}})) << r.kind;
    }
    // Without this check the loop above would pass even if a kind of ad had never been requested.
    EXPECT_EQ(kinds, (std::set<std::string>{"banner", "interstitial", "rewarded"}));
    EXPECT_GE(Requests(g, "interstitial"), 2u) << "the reload after the close too";
}

// At 31 and 66 no primary ad has loaded, so requests go to the fallback. From about 70 they go to
// the primary network, where the interstitial shown at 66 still blocks the call at 71, 5 s later,
// and no longer blocks the one at 96.5, 30.5 s later.
TEST(MediationTest, RequestsGoToTheFallbackUntilAPrimaryAdLoadsEvenAfterTheFallbackStarted)
{
    // Only the primary interstitial fills, at 70 s; the fallback network fills everything.
    SimAdsProfile p = QuickProfile();
    p.primary.rewarded.fill = p.primary.banner.fill = 0;
    p.primary.interstitial.loadDelay = 69.5;
    AdsGame g(p, AllAdsScene(), "", Android);

    RunTo(g, 31); // the fallback network has not started
    MediatonControl::ShowInterstitial(g.world());
    MediatonControl::ShowBanner(g.world());
    EXPECT_EQ(g.Count("Showing Ad: video"), 1u);
    // The attempt takes the fallback's time although that network has not started and nothing
    // appears, which matters for the pause later on.
    EXPECT_FLOAT_EQ(OstraAdsInterstitial::Of(g.world()).timestampLastInterstitialShown, float(g.Now()));
    EXPECT_EQ(g.fallback().Shows(), (std::vector<std::string>{"video", "_Banner"}));
    EXPECT_FLOAT_EQ(InterstitialAds::TimestampLastInterstitialShown(g.world()), 0);

    RunTo(g, 66); // started at 50, its interstitial loaded
    ASSERT_TRUE(CarefulAdmobIniter::Of(g.world()).offAdmob);
    MediatonControl::ShowInterstitial(g.world());
    ASSERT_TRUE(g.screen().IsShowing());
    EXPECT_EQ(g.screen().Card().network, "Ostra Ads");

    RunTo(g, 71);
    ASSERT_EQ(CarefulAdmobIniter::Of(g.world()).admobAdsWorking, 1);
    // The fallback's ad must be gone by now, or the next check that nothing is showing would say
    // nothing about the new request.
    ASSERT_FALSE(g.screen().IsShowing());
    const size_t fallbackShows = g.fallback().Shows().size();
    // The fallback's interstitial at 66 counts for the primary network too.
    MediatonControl::ShowInterstitial(g.world());
    EXPECT_FALSE(g.screen().IsShowing());
    // The primary network's own timestamp is still 0, so its own pause would let a call at 71
    // through; only the fallback's time holds it back.
    EXPECT_FLOAT_EQ(InterstitialAds::TimestampLastInterstitialShown(g.world()), 0) << "no attempt inside the pause";
    EXPECT_EQ(g.fallback().Shows().size(), fallbackShows) << "nor a request to the fallback";
    RunTo(g, 96.5);
    MediatonControl::ShowInterstitial(g.world());
    ASSERT_TRUE(g.screen().IsShowing());
    EXPECT_EQ(g.screen().Card().network, "AdMob");
    EXPECT_FLOAT_EQ(InterstitialAds::TimestampLastInterstitialShown(g.world()), float(g.Now()));
    MediatonControl::ShowBanner(g.world());
    EXPECT_EQ(g.fallback().Shows().size(), fallbackShows) << "the banner request went to the primary network";
    EXPECT_EQ(g.fallback().Starts().size(), 1u) << "the fallback network stays started";
}

// Every interstitial attempt of either network and every interstitial that showed, by game time,
// with a request through the mediation every 2 s from `from` on, as a child pressing reset does.
struct Interstitials {
    // Attempts are read from the timestamps and shows from the screen. An attempt with nothing
    // loaded therefore appears only in the first list.
    std::vector<std::pair<double, std::string>> attempts, shows;
};

// Asks, reads both timestamps, then advances one frame, so an attempt is recorded with the time of
// the frame it was made in. Both networks go into one list in time order, which lets callers check
// the pause across networks by comparing neighbours.
Interstitials AskEveryTwoSeconds(AdsGame& g, double from, double until)
{
    Interstitials seen;
    // These start at 0, the value of a timestamp before any attempt, so nothing is recorded until
    // the first real one.
    float primary = 0, fallback = 0;
    bool showing = false;
    double next = from;
    while (g.Now() < until) {
        if (g.Now() >= next - 1e-9) {
            MediatonControl::ShowInterstitial(g.world());
            // Counting on from the planned time, not from the current one, keeps the requests at
            // 31, 33, 35 and so on without drift.
            next += 2;
        }
        // The assignment inside the push both records the new time and remembers it, so the same
        // attempt is not listed again on the next frame.
        if (InterstitialAds::TimestampLastInterstitialShown(g.world()) != primary)
            seen.attempts.push_back({primary = InterstitialAds::TimestampLastInterstitialShown(g.world()), "AdMob"});
        if (OstraAdsInterstitial::Of(g.world()).timestampLastInterstitialShown != fallback)
            seen.attempts.push_back({fallback = OstraAdsInterstitial::Of(g.world()).timestampLastInterstitialShown, "Ostra Ads"});
        g.Frames(1);
        // The card's kind is checked because another kind of full-screen ad would also count as
        // showing. Only the change from not showing to showing adds an entry, so an ad open for
        // many frames is listed once.
        const bool now = g.screen().IsShowing() && g.screen().Card().kind == "Interstitial";
        if (now && !showing) seen.shows.push_back({g.Now(), g.screen().Card().network});
        showing = now;
    }
    return seen;
}

std::string Timeline(const std::vector<std::pair<double, std::string>>& events)
{
    std::string text;
    for (const auto& [at, network] : events) text += network + " at " + std::to_string(at) + "; ";
    return text;
}

// Requests fall on odd seconds. The fallback takes the one at 31; the primary ad is ready from 47,
// but that is only 16 s later. 61 is exactly 30 s and refused, so 63 is the first to pass, under
// the bound of 63.1. The next could pass only after 93, beyond the end at 70, hence one show.
TEST(MediationTest, TheFallbacksInterstitialCountsForThePrimaryNetworkWhenItsFirstAdLoadsLate)
{
    // The primary network's first ad loads at about 45 s; the fallback network was asked at 31.
    Platform::SimAdsProfileResult late = Platform::LoadSimAdsProfile(DRESSUP_TEST_DIR "/ads/late_primary.json", DRESSUP_CONTENT_DIR);
    ASSERT_TRUE(late.Ok()) << late.error;
    AdsGame g(late.profile, AllAdsScene(), "", Android);
    Interstitials seen = AskEveryTwoSeconds(g, 31, 70);
    ASSERT_GE(seen.attempts.size(), 2u) << Timeline(seen.attempts);
    EXPECT_EQ(seen.attempts[0].second, "Ostra Ads");
    EXPECT_NEAR(seen.attempts[0].first, 31, 0.1);
    EXPECT_EQ(seen.attempts[1].second, "AdMob");
    EXPECT_GT(seen.attempts[1].first, seen.attempts[0].first + 30) << "not at 47 s: " << Timeline(seen.attempts);
    EXPECT_LT(seen.attempts[1].first, seen.attempts[0].first + 30 + 2.1) << "the first request after the pause";
    ASSERT_EQ(seen.shows.size(), 1u) << Timeline(seen.shows);
    EXPECT_EQ(seen.shows[0].second, "AdMob");
}

// Each network keeps its own pause; across both, no two interstitials come inside the pause,
// whatever the profile and the platform. The profiles of tests/ads switch networks on the way.
TEST(MediationTest, NoTwoInterstitialsOfEitherNetworkComeInsideThePauseWithAnyProfileOnAnyPlatform)
{
    std::vector<std::filesystem::path> profiles;
    for (const char* folder : {DRESSUP_CONTENT_DIR "/ads", DRESSUP_TEST_DIR "/ads"})
        for (const auto& f : std::filesystem::directory_iterator(folder)) profiles.push_back(f.path());
    // Directory order is unspecified, so sorting keeps the order of runs and of failure messages
    // the same everywhere.
    std::sort(profiles.begin(), profiles.end());
    // Matched against file names without their extension. A profile renamed on disk has to be
    // renamed here too, or its check for both networks no longer runs.
    const std::set<std::string> switching = {"late_primary", "primary_after_fallback"};
    for (const auto& path : profiles) {
        Platform::SimAdsProfileResult profile = Platform::LoadSimAdsProfile(path.string(), DRESSUP_CONTENT_DIR);
        ASSERT_TRUE(profile.Ok()) << profile.error;
        for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::Desktop}) {
            SCOPED_TRACE(path.stem().string() + " on " + Platform::RuntimePlatformName(platform));
            AdsGame g(profile.profile, AllAdsScene(), "", platform);
            const Interstitials seen = AskEveryTwoSeconds(g, 31, 160);
            // Attempts and shows are checked apart, because an ad may reach the screen later than
            // the attempt that asked for it.
            for (const auto* events : {&seen.attempts, &seen.shows})
                for (size_t i = 1; i < events->size(); ++i)
                    EXPECT_GT((*events)[i].first - (*events)[i - 1].first, InterstitialAds::MinPause(g.world())) << Timeline(*events);
            // Guards against passing with nothing to compare. With requests every 2 s a pause of
            // 30 s lets one through about every 32 s: 31, 63, 95, 127 and 159, so four leaves room
            // for one fewer.
            EXPECT_GE(seen.attempts.size(), 4u) << "a request passes every pause: " << Timeline(seen.attempts);
            if (switching.count(path.stem().string())) {
                std::set<std::string> networks;
                for (const auto& [at, network] : seen.attempts) networks.insert(network);
                EXPECT_EQ(networks.size(), 2u) << "both networks asked: " << Timeline(seen.attempts);
            }
        }
    }
}

// The shipped panel: a line on the dark box, hidden at start.
std::string PanelScene()
{
    nlohmann::json scene = nlohmann::json::parse(AllAdsScene());
    scene["objects"].push_back(nlohmann::json::parse(R"({"name": "AdmobTestPanel", "id": "panel", "active": false,
        "components": [{"type": "RectTransform"}, {"type": "AdmobTestPanel", "textLine": "line"}],
        "children": [{"name": "Line", "id": "line", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ""}]}]})"));
    return scene.dump();
}

// Clicks 1 to 5 only raise the stored count, and the sixth is the first to open the panel. The
// count is saved but the panel's visibility is not.
TEST(AdmobTestPanelTest, TheHiddenClicksAreCountedUntilFiveThenEachTogglesAlsoAfterARestart)
{
    std::string settings;
    {
        AdsGame g(QuickProfile(), PanelScene());
        Platform::SceneObject& panel = g.game().Object("AdmobTestPanel");
        AdmobTestPanel& diagnostics = *panel.GetComponent<AdmobTestPanel>();
        for (int click = 1; click <= 5; ++click) {
            diagnostics.OnClick_HiddenClicker();
            g.Frames(1);
            // The default of -1 tells a key that was never written from a stored number.
            EXPECT_EQ(g.game().settings().GetInt("hiddenPlaceClicks", -1), click);
            EXPECT_FALSE(panel.IsActiveSelf()) << "click " << click;
        }
        // Ending on true leaves the panel open when the settings are taken, so finding it closed
        // after the restart shows that its open state is not carried over.
        for (bool shown : {true, false, true}) {
            diagnostics.OnClick_HiddenClicker();
            g.Frames(1);
            EXPECT_EQ(panel.IsActiveSelf(), shown);
            EXPECT_EQ(g.game().settings().GetInt("hiddenPlaceClicks", -1), 5) << "no longer counted";
        }
        // The text is copied out while the first game still exists; the block then ends that game
        // before the second one starts from the copy.
        settings = g.SettingsFile();
    }
    AdsGame restarted(QuickProfile(), PanelScene(), settings);
    Platform::SceneObject& panel = restarted.game().Object("AdmobTestPanel");
    ASSERT_FALSE(panel.IsActiveSelf());
    panel.GetComponent<AdmobTestPanel>()->OnClick_HiddenClicker();
    EXPECT_TRUE(panel.IsActiveSelf()) << "the first click after a restart opens it";
}

TEST(AdmobTestPanelTest, TheLineShowsTheStartUpAndTheRewardedAdAsTheyAre)
{
    SimAdsProfile p = QuickProfile();
    // The start-up and the load get separate delays so that each stage lasts long enough to be
    // read: started, finished with the ad pending, and failed.
    p.primary.initDelay = 0.25;
    p.primary.rewarded.loadDelay = 1;
    p.primary.rewarded.fill = 0;
    p.primary.rewarded.loadError = "No fill.";
    AdsGame g(p, PanelScene());
    Platform::SceneObject& panel = g.game().Object("AdmobTestPanel");
    // The scene starts with the panel inactive, so it has to be switched on before its line is
    // filled in.
    panel.SetActive(true);
    // Looks the text up afresh on each call, since the panel rewrites it as the frames run.
    auto line = [&] { return g.game().Object("AdmobTestPanel/Line").GetComponent<Platform::Text>()->text; };
    const std::string no = "<color=red>false</color>", yes = "<color=green>true</color>";
    g.Frames(1);
    EXPECT_EQ(line(), "init:Started, ad:" + no + ", ld:" + no + ", no text");
    ASSERT_TRUE(g.RunUntil([&] { return AdmobTestPanel::Trace(g.world()) == "rq, "; }, 1));
    // The trace can change after the panel has drawn its line, so one more frame is run before the
    // line is read.
    g.Frames(1);
    // Only the start of the time is compared, because its later digits depend on the frame in
    // which the 0.25 s start-up is noticed.
    EXPECT_EQ(line().rfind("init:Finish(0.2", 0), 0u) << line();
    EXPECT_NE(line().find("), ad:" + yes + ", ld:" + no + ", rq, "), std::string::npos) << line();
    ASSERT_TRUE(g.RunUntil([&] { return AdmobTestPanel::Trace(g.world()) != "rq, "; }, 2));
    g.Frames(1);
    // The trace grows by appending, so the request entry is still there in front of the failure,
    // while the ad flag has gone back from true to false.
    EXPECT_NE(line().find(", ad:" + no + ", ld:" + no + ", rq, ftl:'No fill.', "), std::string::npos) << line();
}

} // namespace
