// The advertising controllers of both networks on the simulated SDKs, driven by the frame
// clock: the primary start-up and its 50 s, the rewarded loops and their traces, the fallback
// start-up, reload delays and interstitial pauses.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/fallback/OstraAdsIniter.h"
#include "ads/fallback/OstraAdsInterstitial.h"
#include "ads/fallback/OstraAdsReward.h"
#include "ads/primary/AdmobTestPanel.h"
#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/CarefulRewardAdmobAds.h"
#include "ads/AdsComponents.h"
#include "ads/primary/BannerAds.h"
#include "ads/primary/InterstitialAds.h"
#include "unlock/LoadingReward.h"
#include "unlock/Locking.h"

namespace {

using namespace TestSupport;
using Platform::SimAdsProfile;

// Sets the fill of all three primary ad kinds to 0, so the primary network can still start and
// answer requests but never delivers an ad. The rest stays as QuickProfile sets it, the fallback's
// own settings included, so the fallback can load normally once it takes over.
SimAdsProfile NoPrimaryFill()
{
    SimAdsProfile p = QuickProfile();
    for (auto* kind : {&p.primary.rewarded, &p.primary.interstitial, &p.primary.banner}) kind->fill = 0;
    return p;
}

// These three accessors return references into the game's world. They need the controller to exist
// at the time of the call, and the reference is good only while the game and the controller's
// object live.
CarefulRewardAdmobAds& PrimaryRewarded(AdsGame& g) { return *g.world().FindObjectOfType<CarefulRewardAdmobAds>(); }
OstraAdsReward& FallbackRewarded(AdsGame& g) { return *OstraAdsReward::Inst(g.world()); }
OstraAdsInterstitial& FallbackInterstitial(AdsGame& g) { return *OstraAdsInterstitial::Inst(g.world()); }

// Seconds from each failure to the load that follows it.
std::vector<double> Gaps(const std::vector<double>& from, const std::vector<double>& to)
{
    std::vector<double> gaps;
    // Pairs the two lists by index and stops at the shorter one, so a last failure whose reload
    // has not come yet is left out. The caller must first remove the load that no failure led to,
    // or each failure is paired with the load before it. Failures at 1 and 5 with reloads at 4 and
    // 11 give 3 and 6.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) gaps.push_back(to[i] - from[i]);
    return gaps;
}

// Within a frame: a wait that ends between two frames resumes at the later one.
void ExpectDelays(const std::vector<double>& gaps, const std::vector<double>& expected)
{
    // Keeps the loop below inside gaps. A failed ASSERT leaves only this helper, not the test that
    // called it. Further gaps beyond the expected ones are ignored, since a run may go on a little
    // longer than the delays under test.
    ASSERT_GE(gaps.size(), expected.size());
    // One frame lasts 1/60 s, and the extra hundredth absorbs rounding in the times that are
    // subtracted.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 1.01 / 60) << "reload " << i + 1;
}

TEST(PrimaryStartUpTest, CompletionIsHandedToTheFrameAndLogsTheAdaptersFirst)
{
    SimAdsProfile p = QuickProfile();
    p.primary.initDelay = 3;
    // Zeta stands before Alpha here while the log is expected to start with Alpha, so the order of
    // the lines cannot simply be that of the profile. The boolean becomes Ready or NotReady at the
    // end of the line, and the last number is the latency.
    p.primary.adapters = {{"Zeta", false, "Timed out", 3000}, {"Alpha", true, "Ready", 12}};
    AdsGame g(p);
    // One frame is enough to ask the SDK to start, but the 3 s delay has not run out, so the state
    // must be the one between asking and finishing.
    g.Frames(1);
    EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).state, CarefulAdmobIniter::InitState::Started);
    auto config = g.primary().Configuration();
    EXPECT_EQ(config.tagForChildDirectedTreatment, Platform::TagForChildDirectedTreatment::True);
    EXPECT_TRUE(config.testDeviceIds.empty());
    ASSERT_TRUE(g.RunUntil([&] { return CarefulAdmobIniter::Of(g.world()).state == CarefulAdmobIniter::InitState::Finish; }, 5));
    // The allowance is two frames, about 0.033 s: the SDK reports between frames, and the state
    // changes only when a later frame picks the report up.
    EXPECT_NEAR(CarefulAdmobIniter::Of(g.world()).initTime, 3, 2.0 / 60);
    std::vector<std::string> adapterLines;
    for (const auto& line : g.Log())
        if (line.text.rfind("kpv value = ", 0) == 0) adapterLines.push_back(line.text);
    // Comparing whole vectors checks the number of lines, their order and their text at once, so
    // an adapter logged twice fails as well.
    EXPECT_EQ(adapterLines, (std::vector<std::string>{
                                "kpv value = Alpha Description Ready Latency 12 InitializationState Ready",
                                "kpv value = Zeta Description Timed out Latency 3000 InitializationState NotReady"}));
    // A second start is refused and changes nothing.
    g.world().FindObjectOfType<CarefulAdmobIniter>()->InitAndCall(nullptr);
    EXPECT_TRUE(g.Logged("init Admob error"));
    // The refusal has to come before the SDK is reached: the log line alone would not show that,
    // but the SDK's own call count does.
    EXPECT_EQ(g.primary().InitializeCalls(), 1);
    EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).state, CarefulAdmobIniter::InitState::Finish);
}

TEST(PrimaryStartUpTest, AnAdWithinFiftySecondsKeepsThePrimaryNetwork)
{
    SimAdsProfile p = QuickProfile();
    // The load takes 12 s from the request, which itself follows a short start-up. At 11 s it
    // cannot have arrived, and at 13 s it must have, so the two checks of the flag enclose the
    // moment it is set.
    p.primary.rewarded.loadDelay = 12;
    AdsGame g(p);
    g.Seconds(11);
    EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).admobAdsWorking, 0);
    g.Seconds(2);
    EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).admobAdsWorking, 1);
    EXPECT_EQ(g.Count("Admob init."), 1u);
    // This brings the game to 73 s, well past the 50 s at which the fallback would have started,
    // so an empty list of starts means that it was called off and not just late.
    g.Seconds(60);
    EXPECT_TRUE(g.fallback().Starts().empty());
    EXPECT_FALSE(CarefulAdmobIniter::Of(g.world()).offAdmob);
    EXPECT_FALSE(g.Logged("Admob init. No Ads. Init OstraAds"));
}

TEST(PrimaryStartUpTest, WithoutAPrimaryAdTheFallbackStartsOnceAtFiftySeconds)
{
    // Also when the SDK never comes up: its start-up eats into the same 50 s.
    for (bool sdkStarts : {true, false}) {
        SCOPED_TRACE(sdkStarts ? "the SDK starts" : "the SDK never starts");
        SimAdsProfile p = NoPrimaryFill();
        // An empty delay means that the SDK never reports its start, unlike 0, which means at
        // once.
        if (!sdkStarts) p.primary.initDelay.reset();
        p.fallback.initDelay.reset(); // keep the fallback from loading: only its start matters here
        AdsGame g(p);
        // 49.9 s and then 0.2 s more put one check on each side of the 50 s limit, so a switch
        // that comes a few frames early fails as surely as one that comes late.
        g.Seconds(49.9);
        EXPECT_TRUE(g.fallback().Starts().empty());
        EXPECT_FALSE(CarefulAdmobIniter::Of(g.world()).offAdmob);
        g.Seconds(0.2);
        ASSERT_EQ(g.fallback().Starts().size(), 1u);
        EXPECT_EQ(g.fallback().Starts()[0].gameId, "test-game");
        EXPECT_TRUE(g.fallback().Starts()[0].testMode);
        EXPECT_TRUE(CarefulAdmobIniter::Of(g.world()).offAdmob);
        EXPECT_EQ(g.Count("Admob init. No Ads. Init OstraAds"), 1u);
        // The switch leaves the primary state alone: an SDK that never answered stays at Started
        // even though the fallback has taken over. Code that needs to know about the switch must
        // look at offAdmob, not at this state.
        EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).state,
                  sdkStarts ? CarefulAdmobIniter::InitState::Finish : CarefulAdmobIniter::InitState::Started);
        // Requests wait for the SDK's start, so without it there must be none at all. With it, the
        // loop has failed and retried several times by now, which is why the check below compares
        // counts and does not expect zero.
        if (!sdkStarts) {
            EXPECT_FALSE(g.Logged("Requesting Rewarded Ad."));
        }
        // The primary rewarded loop has ended: no request after the switch.
        size_t requests = g.Count("Requesting Rewarded Ad.");
        // A failed load is retried after 3 s, so a loop that was still alive would have made
        // several requests in these 20 s.
        g.Seconds(20);
        EXPECT_EQ(g.Count("Requesting Rewarded Ad."), requests);
        EXPECT_EQ(g.fallback().Starts().size(), 1u);
    }
}

TEST(PrimaryRewardedTest, TraceOfAFailedLoadThenAGoodOneThenAFullShow)
{
    SimAdsProfile p = QuickProfile();
    // Only the first load fails, so one game passes through the failure, the retry and the show,
    // and the trace can be followed across all three.
    p.primary.rewarded.failFirst = 1;
    p.primary.rewarded.loadError = "No fill.";
    AdsGame g(p);
    ASSERT_TRUE(g.RunUntil([&] { return g.Logged("Failed to load: 'No fill.'"); }, 3));
    EXPECT_EQ(AdmobTestPanel::Trace(g.world()), "rq, ftl:'No fill.', ");
    g.Frames(2);
    EXPECT_FALSE(PrimaryRewarded(g).IsReadyToShow());
    // Taken from the log and not from the current time, because two more frames have run since the
    // failure.
    double failedAt = g.Times("Failed to load")[0];
    ASSERT_TRUE(g.RunUntil([&] { return g.Count("Requesting Rewarded Ad.") == 2; }, 5));
    // 3 s of real time after the step that dropped the object, then one frame.
    EXPECT_NEAR(g.Now() - failedAt, 3, 3.0 / 60);
    // Each request starts the trace afresh, so the failed attempt's entries are gone. The checks
    // after this one therefore see the second attempt alone, from its request to the end of its
    // show.
    EXPECT_EQ(AdmobTestPanel::Trace(g.world()), "rq, ");
    ASSERT_TRUE(g.RunUntil([&] { return PrimaryRewarded(g).IsReadyToShow(); }, 2));
    EXPECT_EQ(AdmobTestPanel::Trace(g.world()), "rq, l, ");
    EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).admobAdsWorking, 1);
    g.Seconds(10); // a loaded ad is kept however long it waits
    EXPECT_EQ(g.Count("Requesting Rewarded Ad."), 2u);

    int rewards = 0;
    PrimaryRewarded(g).Show([&] { ++rewards; });
    EXPECT_TRUE(CarefulRewardAdmobAds::Of(g.world()).isShowing);
    // Adds 100 instead of 1, so a wrongly accepted second show cannot be mistaken for the first:
    // the total would be 101 or 100, never the expected 1.
    PrimaryRewarded(g).Show([&] { rewards += 100; }); // no longer loaded: nothing
    ASSERT_TRUE(g.RunUntil([&] { return g.Logged("Closed"); }, 5));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AdmobTestPanel::Trace(g.world()), "rq, l, o, e, c, ");
    double closedAt = g.Now();
    // The showing flag outlives the close by 0.2 s, and the next request comes 0.5 s after the
    // close. Both are measured from closedAt, so the second wait is not added to the first.
    EXPECT_TRUE(CarefulRewardAdmobAds::Of(g.world()).isShowing);
    // The result is not tested here: if the flag stayed set, the whole second would pass, and the
    // time check on the next line would fail with about 1 instead of 0.2.
    g.RunUntil([&] { return !CarefulRewardAdmobAds::Of(g.world()).isShowing; }, 1);
    EXPECT_NEAR(g.Now() - closedAt, 0.2, 1.5 / 60);
    ASSERT_TRUE(g.RunUntil([&] { return g.Count("Requesting Rewarded Ad.") == 3; }, 2));
    EXPECT_NEAR(g.Now() - closedAt, 0.5, 3.0 / 60);
    EXPECT_EQ(rewards, 1);

    // Covers all three requests, the failed one and the reload after the show too, so the content
    // rating must be attached every time and not just at the start.
    for (const auto& r : g.primary().Requests()) {
        EXPECT_EQ(r.adUnitId, "test-primary-rewarded");
        EXPECT_EQ(r.request.extras, (std::map<std::string, std::string>{{"max_ad_content_rating", "G"}}));
    }
}

TEST(PrimaryRewardedTest, ClosingEarlyPaysNothingAndReloadsAsAfterAFullShow)
{
    SimAdsProfile p = QuickProfile();
    p.viewer = Platform::SimViewer::CloseEarly;
    p.viewerAfter = 0.5;
    AdsGame g(p);
    ASSERT_TRUE(g.RunUntil([&] { return PrimaryRewarded(g).IsReadyToShow(); }, 3));
    bool rewarded = false;
    PrimaryRewarded(g).Show([&] { rewarded = true; });
    // A second request shows that the loop got past the show, so the missing reward is final by
    // then and not merely still to come.
    ASSERT_TRUE(g.RunUntil([&] { return g.Count("Requesting Rewarded Ad.") == 2; }, 3));
    EXPECT_FALSE(rewarded);
    EXPECT_EQ(AdmobTestPanel::Trace(g.world()), "rq, ");
    EXPECT_FALSE(g.Logged("Player must earn the reward"));
}

TEST(PrimaryRewardedTest, AfterTheSwitchALoadedAdCanStillBeShownOnceAndNothingMoreIsRequested)
{
    SimAdsProfile p = QuickProfile();
    // The request goes out before the limit and its answer arrives after it. The switch stops new
    // requests but does not cancel one under way, which is how an ad can be ready with offAdmob
    // already set.
    p.primary.rewarded.loadDelay = 55; // loads after the 50 s are over
    p.fallback.initDelay.reset();
    AdsGame g(p);
    ASSERT_TRUE(g.RunUntil([&] { return PrimaryRewarded(g).IsReadyToShow(); }, 60));
    EXPECT_TRUE(CarefulAdmobIniter::Of(g.world()).offAdmob);
    bool rewarded = false;
    PrimaryRewarded(g).Show([&] { rewarded = true; });
    // After a show the loop would normally ask again within 0.5 s, so 10 s without a second
    // request shows that it has ended.
    g.Seconds(10);
    EXPECT_TRUE(rewarded);
    EXPECT_FALSE(PrimaryRewarded(g).IsReadyToShow());
    EXPECT_EQ(g.Count("Requesting Rewarded Ad."), 1u);
}

TEST(AdsReportTest, AReportForAControllerThatHasGoneIsDropped)
{
    SimAdsProfile p = QuickProfile();
    p.primary.rewarded.loadDelay = 1;
    p.fallback.rewarded.loadDelay = 1;
    AdsGame g(p);
    // Starts the simulated SDK directly, without a listener, so OstraAdsIniter takes no part and
    // the one fallback load is the one asked for below.
    g.fallback().Initialize("g", true, nullptr);
    ASSERT_TRUE(g.RunUntil([&] { return g.Logged("Requesting Rewarded Ad.") && g.fallback().IsInitialized(); }, 2));
    FallbackRewarded(g).LoadAd();
    g.Frames(1);
    // Both loads are under way and take 1 s, so their reports come after the object is gone. One
    // Destroy has to silence both networks, as the checks expect neither load line.
    g.world().Destroy(g.world().FindObjectOfType<CarefulRewardAdmobAds>()->GetSceneObject());
    g.Frames(1);
    g.Seconds(3); // both loads have been reported meanwhile
    EXPECT_FALSE(g.Logged("Loaded"));
    EXPECT_FALSE(g.Logged("Ad Loaded: rewardedVideo"));
    EXPECT_EQ(CarefulAdmobIniter::Of(g.world()).admobAdsWorking, 0);
}

TEST(FallbackStartUpTest, CallbackAndPollTogetherStartTheLoadsOnce)
{
    SimAdsProfile p = NoPrimaryFill();
    AdsGame g(p);
    // With no primary ad the fallback starts at 50 s, so the limit of 55 leaves 5 s for its own
    // start-up. The further second gives a duplicate start the time to show itself in the counts.
    ASSERT_TRUE(g.RunUntil([&] { return g.Logged("Ostra Ads initialization complete."); }, 55));
    g.Seconds(1);
    EXPECT_EQ(g.Count("Ostra Ads initialization complete."), 1u);
    EXPECT_EQ(g.Count("Loading Ad: video"), 1u);
    EXPECT_EQ(g.Count("Loading Ad: rewardedVideo"), 1u);
    EXPECT_EQ(g.fallback().BannerPosition(), Platform::FallbackBannerPosition::BottomCenter);
    EXPECT_TRUE(g.Logged("Banner loaded"));
    EXPECT_TRUE(g.screen().Banner(1).visible);
}

TEST(FallbackStartUpTest, ASecondStartWhileItPollsAsksTheSdkAgainButPollsOnce)
{
    SimAdsProfile p = QuickProfile();
    // Two seconds keep the first start pending during the second call, which is the only time when
    // two polls could run side by side.
    p.fallback.initDelay = 2;
    AdsGame g(p);
    OstraAdsIniter& initer = *OstraAdsIniter::inst(g.world());
    initer.InitializeAds();
    Platform::FrameRoutine poll = initer.initEnum;
    initer.InitializeAds();
    EXPECT_EQ(g.fallback().Starts().size(), 2u);
    // The same routine handle means that the poll was neither restarted nor joined by another. The
    // single completion line below confirms it from the outside.
    EXPECT_EQ(initer.initEnum, poll);
    g.Seconds(3);
    EXPECT_EQ(g.Count("Ostra Ads initialization complete."), 1u);
}

TEST(FallbackStartUpTest, AFailedStartIsLoggedWithItsKind)
{
    SimAdsProfile p = QuickProfile();
    p.fallback.initError = "Game id not found";
    AdsGame g(p);
    OstraAdsIniter::inst(g.world())->InitializeAds();
    g.Seconds(2);
    EXPECT_TRUE(g.Logged("Ostra Ads Initialization Failed: INTERNAL_ERROR - Game id not found"));
    EXPECT_FALSE(g.Logged("Ostra Ads initialization complete."));
}

TEST(FallbackInterstitialTest, ShowsNoMoreThanOnceInThirtySecondsOfGameTime)
{
    AdsGame g(QuickProfile());
    OstraAdsInterstitial& ads = FallbackInterstitial(g);
    // Calls at these game times, and whether each asks the SDK to show.
    const std::pair<double, bool> calls[] = {{20, false}, {31, true}, {50, false}, {61, false}, {61.5, true}};
    for (const auto& call : calls) {
        const double at = call.first;
        const bool shows = call.second;
        // The small margin is for frame times added up in floating point, which may fall just
        // short of a round number and would cost one more frame.
        g.RunUntil([&] { return g.Now() >= at - 1e-9; }, 70);
        size_t before = g.Count("Showing Ad: video");
        ads.Show_NotOften();
        EXPECT_EQ(g.Count("Showing Ad: video"), before + (shows ? 1 : 0)) << "at " << at << " s";
    }
    EXPECT_FLOAT_EQ(OstraAdsInterstitial::Of(g.world()).timestampLastInterstitialShown, 61.5f);
}

TEST(FallbackInterstitialTest, ReloadDelaysAfterFailuresInARow)
{
    SimAdsProfile p = QuickProfile();
    p.fallback.interstitial.fill = 0;
    p.fallback.interstitial.loadDelay = 0;
    p.fallback.interstitial.loadError = "No fill for this placement";
    AdsGame g(p);
    OstraAdsInterstitial& ads = FallbackInterstitial(g);
    g.fallback().Initialize("g", true, nullptr);
    g.Seconds(1);
    ads.LoadAd();
    // The delays add up to 138 s, and the last 2 s are slack. Failures 1 to 9 wait three seconds
    // times their number, the tenth does not wait, and the eleventh starts again at 3.
    g.Seconds(3 + 6 + 9 + 12 + 15 + 18 + 21 + 24 + 27 + 0 + 3 + 2);
    std::vector<double> failed = g.Times("Error loading Ad Unit: video - NO_FILL - No fill for this placement");
    std::vector<double> loads = g.Times("Loading Ad: video");
    ASSERT_GE(loads.size(), 12u);
    // The first load was asked for by the test and follows no failure. Without it, loads[i] is the
    // reload after failed[i], as Gaps needs.
    loads.erase(loads.begin());
    // The tenth reload goes on the next frame.
    ExpectDelays(Gaps(failed, loads), {3, 6, 9, 12, 15, 18, 21, 24, 27, 1.0 / 60, 3});
}

TEST(FallbackRewardedTest, ReloadDelaysAfterFailuresInARow)
{
    SimAdsProfile p = QuickProfile();
    p.fallback.rewarded.fill = 0;
    p.fallback.rewarded.loadDelay = 0;
    AdsGame g(p);
    g.fallback().Initialize("g", true, nullptr);
    g.Seconds(1);
    FallbackRewarded(g).LoadAd();
    g.Seconds(3 + 6 + 9 + 12 + 15 + 18 + 21 + 24 + 27 + 30 + 2 + 5 + 2);
    std::vector<double> failed = g.Times("Error loading Ad Unit rewardedVideo: NO_FILL");
    std::vector<double> loads = g.Times("Loading Ad: rewardedVideo");
    loads.erase(loads.begin());
    // The rewarded delays run one step behind the interstitial ones: the first failure reloads on
    // the next frame, the second after 3 s, and so on up to 30 s for the eleventh. Then come 2 s
    // and 5 s, so the interstitial list cannot be reused here.
    ExpectDelays(Gaps(failed, loads), {1.0 / 60, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 2, 5});
}

TEST(FallbackRewardedTest, PaysOnlyForItsOwnUnitWatchedToTheEnd)
{
    struct Case {
        const char* name;
        Platform::SimViewer viewer;
        const char* reportedUnit; // a completion reported by the SDK for this unit instead; none: the ad's own
        bool pays;
    };
    // In the last case the viewer skips the ad itself, so the completion for "video" is the only
    // one reported. A controller that looked at the state without comparing the unit would pay
    // there and nowhere else.
    const Case cases[] = {
        {"watched to the end", Platform::SimViewer::Watch, nullptr, true},
        {"skipped", Platform::SimViewer::Skip, nullptr, false},
        {"left early", Platform::SimViewer::CloseEarly, nullptr, false},
        {"completed, but another unit", Platform::SimViewer::Skip, "video", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimAdsProfile p = QuickProfile();
        p.viewer = c.viewer;
        p.viewerAfter = 0.5;
        AdsGame g(p);
        g.fallback().Initialize("g", true, nullptr);
        g.Seconds(1);
        OstraAdsReward& ads = FallbackRewarded(g);
        ads.LoadAd();
        ASSERT_TRUE(g.RunUntil([&] { return ads.IsReadyToShow(); }, 2));
        ads.LoadAd(); // with one ready, only the log line
        EXPECT_EQ(g.fallback().Loads().size(), 1u);
        int paid = 0;
        ads.ShowAd([&] { ++paid; });
        EXPECT_FALSE(ads.IsReadyToShow());
        // Arrives after 0.1 s, while the ad is still up, because the viewer acts only after 0.5 s.
        // The controller is listening at that moment, so it must turn the report down by its unit.
        if (c.reportedUnit)
            g.fallback().ReportLateCompletion(c.reportedUnit, Platform::FallbackShowCompletionState::Completed, &ads, 0.1);
        // The controller loads again once the show is over, so the second load marks the point
        // after which no payment can still be on its way.
        ASSERT_TRUE(g.RunUntil([&] { return g.fallback().Loads().size() == 2; }, 5));
        EXPECT_EQ(paid, c.pays ? 1 : 0);
        EXPECT_EQ(g.Logged("Ostra Ads Rewarded Ad Completed"), c.pays);
    }
}


// Two games in one process, both running: each World has its own controllers and what they
// share (the start-up, the trace, the pauses, the unlocking dialog), and one ending leaves the
// other whole.
TEST(AdvertisingWorldsTest, TwoLiveWorldsDoNotSeeEachOthersAdvertisingOrUnlocking)
{
    // Both interstitial and banner objects are added to the unlock scene, so that all the
    // controllers compared below exist in each world.
    nlohmann::json scene = UnlockScene();
    scene["objects"].push_back({{"name", "InterstitialAds"}, {"components", {{{"type", "InterstitialAds"}}}}});
    scene["objects"].push_back({{"name", "BannerAds"}, {"components", {{{"type", "BannerAds"}}}}});
    SimAdsProfile slow = QuickProfile();
    slow.primary.initDelay = 30; // still starting while the other has shown its interstitial
    // Held by pointer so that it can be ended in the middle of the test while b goes on.
    auto a = std::make_unique<AdsGame>(QuickProfile(), scene.dump(), "", Platform::RuntimePlatform::Android);
    AdsGame b(slow, scene.dump(), "", Platform::RuntimePlatform::Android);
    // 31 s take this game past the 30 s that must go by before an interstitial, while b, at 1 s,
    // is still waiting for an SDK that needs 30.
    a->Seconds(31);
    b.Seconds(1);
    InterstitialAds::Show_NotOften(a->world());
    a->Frames(1);

    const Platform::World* worlds[] = {&a->world(), &b.world()};
    for (const Platform::World* w : worlds) {
        SCOPED_TRACE(w == worlds[0] ? "a" : "b");
        // Each World's single instances are its own objects.
        EXPECT_EQ(CarefulRewardAdmobAds::Instance(*w), w->FindObjectOfType<CarefulRewardAdmobAds>(true));
        EXPECT_EQ(InterstitialAds::Instance(*w), w->FindObjectOfType<InterstitialAds>(true));
        EXPECT_EQ(BannerAds::Instance(*w), w->FindObjectOfType<BannerAds>(true));
        EXPECT_EQ(Locking::Instance(*w), w->FindObjectOfType<Locking>(true));
        EXPECT_EQ(LoadingReward::Instance(*w), w->FindObjectOfType<LoadingReward>(true));
        EXPECT_EQ(OstraAdsReward::Inst(*w), w->FindObjectOfType<OstraAdsReward>(true));
        // The comparisons above would also hold if both sides were null, so two of the instances
        // are checked to be really there.
        EXPECT_NE(InterstitialAds::Instance(*w), nullptr);
        EXPECT_NE(Locking::Instance(*w), nullptr);
    }
    EXPECT_EQ(CarefulAdmobIniter::Of(a->world()).state, CarefulAdmobIniter::InitState::Finish);
    EXPECT_EQ(CarefulAdmobIniter::Of(a->world()).admobAdsWorking, 1);
    EXPECT_EQ(CarefulAdmobIniter::Of(b.world()).state, CarefulAdmobIniter::InitState::Started);
    EXPECT_EQ(CarefulAdmobIniter::Of(b.world()).admobAdsWorking, 0);
    // Only the beginning is compared, as later events may add to the trace. The other world has
    // asked for nothing yet, so its trace still holds its initial text.
    EXPECT_EQ(AdmobTestPanel::Trace(a->world()).rfind("rq, l, ", 0), 0u) << AdmobTestPanel::Trace(a->world());
    EXPECT_EQ(AdmobTestPanel::Trace(b.world()), "no text");
    EXPECT_TRUE(InterstitialAds::Of(a->world()).isShowing);
    EXPECT_FALSE(InterstitialAds::Of(b.world()).isShowing);
    EXPECT_GT(InterstitialAds::TimestampLastInterstitialShown(a->world()), 30);
    EXPECT_EQ(InterstitialAds::TimestampLastInterstitialShown(b.world()), 0);
    // The class-level fields in the state dump read each World's own.
    EXPECT_EQ(DumpAdvertisingState(a->world())["primary"]["state"], "Finish");
    EXPECT_EQ(DumpAdvertisingState(b.world())["primary"]["state"], "Started");

    // The first game ends; the second's controllers are untouched and go on to start.
    a.reset();
    ASSERT_NE(InterstitialAds::Instance(b.world()), nullptr);
    ASSERT_NE(Locking::Instance(b.world()), nullptr);
    // b stands at 1 s and its SDK comes up at 30, so 32 s more are enough for the start and a
    // load, and still end before its 50 s limit.
    ASSERT_TRUE(b.RunUntil([&] { return CarefulAdmobIniter::Of(b.world()).admobAdsWorking == 1; }, 32));
    EXPECT_EQ(CarefulAdmobIniter::Of(b.world()).state, CarefulAdmobIniter::InitState::Finish);
    EXPECT_FALSE(CarefulAdmobIniter::Of(b.world()).offAdmob);
}

} // namespace
