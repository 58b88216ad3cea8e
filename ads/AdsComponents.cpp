/*
 * Registers the advertising components, clears their class-level state between runs and reports
 * that state as JSON. The dump reads the controllers' statics directly and searches the World for
 * the objects that hold per-instance state, inactive ones included. It goes through the same
 * readiness getters as the game, so it shows what a request to show an advertisement would find.
 */
#include "ads/AdsComponents.h"

#include <nlohmann/json.hpp>

#include "ads/AppOpenAds.h"
#include "ads/fallback/OstraAdsBanner.h"
#include "ads/fallback/OstraAdsIniter.h"
#include "ads/fallback/OstraAdsInterstitial.h"
#include "ads/fallback/OstraAdsReward.h"
#include "ads/primary/AdmobTestPanel.h"
#include "ads/primary/BannerAds.h"
#include "ads/primary/InterstitialAds.h"
#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/CarefulRewardAdmobAds.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/sdk/PrimaryAdsSdk.h"

void RegisterAdsComponents(Platform::ComponentRegistry& registry)
{
    // Each Description() returns a function-local static, so the pointers stay valid after the
    // loop. A component missing from this list is not registered here.
    for (const Platform::ClassDescription* type :
         {&CarefulAdmobIniter::Description(), &CarefulRewardAdmobAds::Description(), &OstraAdsIniter::Description(),
          &OstraAdsInterstitial::Description(), &OstraAdsBanner::Description(), &OstraAdsReward::Description(),
          &InterstitialAds::Description(), &BannerAds::Description(), &AdmobTestPanel::Description(), &AppOpenAds::Description()})
        registry.Add(*type);
}

// For the fallback controllers this drops the cached instance, so the next lookup searches the
// World it is given. Fields of the objects themselves, such as counter or isInit, are not touched.
void ResetAdvertisingForNewRun()
{
    CarefulAdmobIniter::ResetForNewRun();
    CarefulRewardAdmobAds::ResetForNewRun();
    OstraAdsIniter::ResetForNewRun();
    OstraAdsInterstitial::ResetForNewRun();
    OstraAdsBanner::ResetForNewRun();
    OstraAdsReward::ResetForNewRun();
    InterstitialAds::ResetForNewRun();
    BannerAds::ResetForNewRun();
    // The panel has no reset method of its own. This literal must match the one in the definition
    // of text, or a second run would start with a different trace.
    AdmobTestPanel::text = "no text";
}

namespace {

// The enum value is the index into the name table, so the table needs an entry for each state, in
// enumerator order.
const char* StateName(CarefulAdmobIniter::InitState state)
{
    return Platform::EnumDescription<CarefulAdmobIniter::InitState>::Names()[size_t(state)].data();
}

// Tells an empty handle from one whose routine has ended but has not been cleared yet.
const char* RoutineState(const Platform::FrameRoutine& r)
{
    return !r.IsSet() ? "none" : r.IsFinished() ? "finished" : "running";
}

} // namespace

// A component that is absent from the World leaves its key out instead of giving null. The keys
// primary and primaryInterstitial are present in any dump, because they come from static state.
nlohmann::json DumpAdvertisingState(const Platform::World& world)
{
    using nlohmann::json;
    json primary = {{"state", StateName(CarefulAdmobIniter::state)},
                    {"admobAdsWorking", CarefulAdmobIniter::admobAdsWorking},
                    {"offAdmob", CarefulAdmobIniter::offAdmob},
                    {"initStartTime", CarefulAdmobIniter::initStartTime},
                    {"initTime", CarefulAdmobIniter::initTime},
                    {"trace", AdmobTestPanel::text}};
    json out = {{"primary", primary}};
    if (CarefulRewardAdmobAds* r = world.FindObjectOfType<CarefulRewardAdmobAds>(true)) {
        out["primaryRewarded"] = {{"isShowing", CarefulRewardAdmobAds::isShowing},
                                  {"loaded", r->IsReadyToShow()},
                                  {"hasAd", bool(r->rewardedAd)}};
    }
    // The && keeps IsLoaded() from being called when there is no interstitial object; loaded is
    // then false.
    json interstitial = {{"isShowing", InterstitialAds::isShowing},
                         {"timestampLastInterstitialShown", InterstitialAds::TimestampLastInterstitialShown()},
                         {"minPauseBtwInterstitialsSec", InterstitialAds::MinPause()},
                         {"hasAd", bool(InterstitialAds::adMobInterstitial)},
                         {"loaded", InterstitialAds::adMobInterstitial && InterstitialAds::adMobInterstitial->IsLoaded()}};
    out["primaryInterstitial"] = interstitial;
    if (BannerAds* b = BannerAds::instance.Get()) {
        json banner = {{"adUnitId", b->adUnitId}, {"hasView", bool(b->View())}};
        // Two numbers in braces become a JSON array, width first, whereas the braces above, whose
        // pairs start with a string, become objects.
        if (b->View()) banner["size"] = {b->View()->Size().width, b->View()->Size().height};
        out["primaryBanner"] = banner;
    }
    // With several panels in the World the last one found wins, as each pass overwrites the same
    // key. StatusLine() is built only for an active panel.
    for (AdmobTestPanel* panel : world.FindObjectsOfType<AdmobTestPanel>(true))
        out["diagnostics"] = {{"shown", panel->GetSceneObject().IsActiveInHierarchy()},
                              {"line", panel->GetSceneObject().IsActiveInHierarchy() ? panel->StatusLine() : ""}};
    // Searches instead of calling inst(), so a dump does not fill the cached references. gameId is
    // empty until InitializeAds() has chosen it, and polling goes back to none once start-up
    // completes, because the handle is cleared.
    if (OstraAdsIniter* i = world.FindObjectOfType<OstraAdsIniter>(true))
        out["fallback"] = {{"gameId", i->_gameId}, {"testMode", i->_testMode}, {"isInit", i->isInit},
                           {"polling", RoutineState(i->initEnum)}};
    if (OstraAdsInterstitial* i = world.FindObjectOfType<OstraAdsInterstitial>(true))
        out["fallbackInterstitial"] = {{"adUnitId", i->_adUnitId},
                                       {"isShowing", i->isShowing},
                                       {"counter", i->counter},
                                       {"reloadPending", i->corWait.IsSet()},
                                       {"timestampLastInterstitialShown", OstraAdsInterstitial::timestampLastInterstitialShown}};
    if (OstraAdsBanner* b = world.FindObjectOfType<OstraAdsBanner>(true))
        out["fallbackBanner"] = {{"adUnitId", b->_adUnitId}, {"isShowing", b->isShowing}};
    if (OstraAdsReward* r = world.FindObjectOfType<OstraAdsReward>(true))
        out["fallbackRewarded"] = {{"adUnitId", r->_adUnitId},
                                   {"loadingIsReady", r->IsReadyToShow()},
                                   {"isShowing", r->isShowing},
                                   {"counter", r->counter},
                                   {"reloadPending", r->corWhait.IsSet()}};
    return out;
}
