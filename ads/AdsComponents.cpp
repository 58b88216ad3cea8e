/*
 * Registers the advertising components by their class descriptions and reports the state of both
 * networks as one JSON object. The dump reads the primary network's start-up and interstitial from
 * state kept in the World, and looks up the other controllers one by one. A controller that is not
 * found leaves out its key, so a reader must expect missing keys; primary and primaryInterstitial
 * are written in every dump.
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

// A new component class needs its Description() added to this list to be registered here.
// MediatonControl has only static methods and is no component, so it has no entry.
void RegisterAdsComponents(Platform::ComponentRegistry& registry)
{
    for (const Platform::ClassDescription* type :
         {&CarefulAdmobIniter::Description(), &CarefulRewardAdmobAds::Description(), &OstraAdsIniter::Description(),
          &OstraAdsInterstitial::Description(), &OstraAdsBanner::Description(), &OstraAdsReward::Description(),
          &InterstitialAds::Description(), &BannerAds::Description(), &AdmobTestPanel::Description(), &AppOpenAds::Description()})
        registry.Add(*type);
}

namespace {

// The enumerator's value is the index, so the table must list the names in enum order. The result
// is used as a C string, which needs each view to end at a null character, as one over a whole
// literal does.
const char* StateName(CarefulAdmobIniter::InitState state)
{
    return Platform::EnumDescription<CarefulAdmobIniter::InitState>::Names()[size_t(state)].data();
}

// Tests IsSet() first, so that an empty handle reads as "none" and is not asked whether it has
// finished.
const char* RoutineState(const Platform::FrameRoutine& r)
{
    return !r.IsSet() ? "none" : r.IsFinished() ? "finished" : "running";
}

} // namespace

nlohmann::json DumpAdvertisingState(const Platform::World& world)
{
    using nlohmann::json;
    const CarefulAdmobIniter::Shared& init = CarefulAdmobIniter::Of(world);
    json primary = {{"state", StateName(init.state)},
                    {"admobAdsWorking", init.admobAdsWorking},
                    {"offAdmob", init.offAdmob},
                    {"initStartTime", init.initStartTime},
                    {"initTime", init.initTime},
                    {"trace", AdmobTestPanel::Trace(world)}};
    json out = {{"primary", primary}};
    if (CarefulRewardAdmobAds* r = world.FindObjectOfType<CarefulRewardAdmobAds>(true)) {
        out["primaryRewarded"] = {{"isShowing", CarefulRewardAdmobAds::Of(world).isShowing},
                                  {"loaded", r->IsReadyToShow()},
                                  {"hasAd", bool(r->rewardedAd)}};
    }
    const InterstitialAds::Shared& shown = InterstitialAds::Of(world);
    // The null test comes before IsLoaded(), so without an ad object both hasAd and loaded are
    // false; hasAd alone is true while an object exists that has not loaded.
    json interstitial = {{"isShowing", shown.isShowing},
                         {"timestampLastInterstitialShown", shown.timestampLastInterstitialShown},
                         {"minPauseBtwInterstitialsSec", shown.minPauseBtwInterstitialsSec},
                         {"hasAd", bool(shown.adMobInterstitial)},
                         {"loaded", shown.adMobInterstitial && shown.adMobInterstitial->IsLoaded()}};
    out["primaryInterstitial"] = interstitial;
    if (BannerAds* b = BannerAds::Instance(world)) {
        json banner = {{"adUnitId", b->adUnitId}, {"hasView", bool(b->View())}};
        // Added only with a view, so size is missing exactly when hasView is false.
        if (b->View()) banner["size"] = {b->View()->Size().width, b->View()->Size().height};
        out["primaryBanner"] = banner;
    }
    // Each panel found writes the same key, so with several the last one remains. StatusLine() is
    // called only for an active panel; an inactive one reports an empty line.
    for (AdmobTestPanel* panel : world.FindObjectsOfType<AdmobTestPanel>(true))
        out["diagnostics"] = {{"shown", panel->GetSceneObject().IsActiveInHierarchy()},
                              {"line", panel->GetSceneObject().IsActiveInHierarchy() ? panel->StatusLine() : ""}};
    // WaitInit empties initEnum before it ends, so polling reads "none" both before the start and
    // after success; isInit tells the two apart.
    if (OstraAdsIniter* i = world.FindObjectOfType<OstraAdsIniter>(true))
        out["fallback"] = {{"gameId", i->_gameId}, {"testMode", i->_testMode}, {"isInit", i->isInit},
                           {"polling", RoutineState(i->initEnum)}};
    if (OstraAdsInterstitial* i = world.FindObjectOfType<OstraAdsInterstitial>(true))
        out["fallbackInterstitial"] = {{"adUnitId", i->_adUnitId},
                                       {"isShowing", i->isShowing},
                                       {"counter", i->counter},
                                       {"reloadPending", i->corWait.IsSet()},
                                       {"timestampLastInterstitialShown", OstraAdsInterstitial::Of(world).timestampLastInterstitialShown}};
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
