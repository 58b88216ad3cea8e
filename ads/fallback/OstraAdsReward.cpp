/*
 * Loads a rewarded ad of the fallback network, shows it and runs the caller's action when it was
 * watched to the end. loadingIsReady moves between the two halves: the loaded report sets it,
 * ShowAd clears it, and LoadAd does nothing while it is set. Failures and finished shows go to
 * RepeatLoad, which waits in a routine before it calls LoadAd again. Callers should ask
 * IsReadyToShow() first, since ShowAd does not check it.
 */
#include "ads/fallback/OstraAdsReward.h"

#include "ads/fallback/OstraAdsIniter.h"
#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace Platform;


const ClassDescription& OstraAdsReward::Description()
{
    static const ClassDescription d{ClassBuilder<OstraAdsReward, Behaviour>("OstraAdsReward")
                                        .Field("_androidAdUnitId", &OstraAdsReward::_androidAdUnitId, Private)
                                        .Field("_iOSAdUnitId", &OstraAdsReward::_iOSAdUnitId, Private)
                                        .Field("corWhait", &OstraAdsReward::corWhait, RunTime)
                                        .Field("counter", &OstraAdsReward::counter, RunTime)
                                        .Field("_adUnitId", &OstraAdsReward::_adUnitId, RunTime)
                                        .Field("loadingIsReady", &OstraAdsReward::loadingIsReady, RunTime)
                                        .Field("isShowing", &OstraAdsReward::isShowing, NotSerialised)};
    return d;
}

// Keeps the component found in the World's shared state and searches again once that reference
// reads as none; null if there is no such component.
OstraAdsReward* OstraAdsReward::Inst(const World& world)
{
    Ref<OstraAdsReward>& _pinstance = const_cast<World&>(world).Single<Shared>()._pinstance;
    if (!_pinstance) _pinstance = world.FindObjectOfType<OstraAdsReward>(true);
    return _pinstance.Get();
}

void OstraAdsReward::Awake()
{
    if (const AppServices* app = GetWorld().app) {
        _androidAdUnitId = app->deployment.Text("fallbackAds", "rewardedAndroid", _androidAdUnitId);
        _iOSAdUnitId = app->deployment.Text("fallbackAds", "rewardedIos", _iOSAdUnitId);
    }
    // The Android unit on every platform, as the shipped game has it.
    _adUnitId = _androidAdUnitId;
}

void OstraAdsReward::LoadAd()
{
    Log::Info("Loading Ad: " + _adUnitId);
    // An ad that is already loaded is kept, and no second request goes out.
    if (loadingIsReady) return;
    if (FallbackAdsSdk* sdk = OstraAdsIniter::Sdk(GetWorld())) sdk->Load(_adUnitId, this);
}

void OstraAdsReward::ShowAd(std::function<void()> action)
{
    // The loaded ad counts as used from here on; if the flag stayed set, the LoadAd after the show
    // would return early and no new ad would come.
    loadingIsReady = false;
    // Stored before Show, so that it is in place when OnFallbackAdShowComplete looks for it.
    funckAfterReward = std::move(action);
    if (FallbackAdsSdk* sdk = OstraAdsIniter::Sdk(GetWorld())) sdk->Show(_adUnitId, this);
    isShowing = true;
}

void OstraAdsReward::RepeatLoad()
{
    // One wait at a time. The delay is (3 * counter) % 31, so counter 0 gives 0 s, 1 gives 3 s, 10
    // gives 30 s, and 11 gives 33 % 31 = 2 s.
    if (corWhait.IsSet()) return;
    corWhait = StartRoutine(WaitForLoad(float(waitTimeToload())));
}

FrameRoutine OstraAdsReward::WaitForLoad(float time)
{
    co_await WaitForSeconds{time};
    LoadAd();
    // Counts the try just made, so that a failure reported later waits longer; a success reported
    // later sets it back to 0.
    ++counter;
    corWhait = {};
}

void OstraAdsReward::OnFallbackAdLoaded(const std::string& adUnitId)
{
    loadingIsReady = true;
    Log::Info("Ad Loaded: " + adUnitId);
    counter = 0;
}

void OstraAdsReward::OnFallbackAdFailedToLoad(const std::string& adUnitId, FallbackLoadError error, const std::string& message)
{
    Log::Info("Error loading Ad Unit " + adUnitId + ": " + FallbackErrorName(error) + " - " + message);
    RepeatLoad();
}

void OstraAdsReward::OnFallbackAdShowFailure(const std::string& adUnitId, FallbackShowError error, const std::string& message)
{
    // Cleared so that the LoadAd after the wait really sends a request.
    loadingIsReady = false;
    isShowing = false;
    Log::Info("Error showing Ad Unit " + adUnitId + ": " + FallbackErrorName(error) + " - " + message);
    RepeatLoad();
}

void OstraAdsReward::OnFallbackAdShowStart(const std::string&) {}
void OstraAdsReward::OnFallbackAdShowClick(const std::string&) {}

void OstraAdsReward::OnFallbackAdShowComplete(const std::string& adUnitId, FallbackShowCompletionState state)
{
    // Both tests must hold for the reward: a report for another unit, or a show that was not
    // completed, pays nothing but still leads to a reload below.
    if (adUnitId == _adUnitId && state == FallbackShowCompletionState::Completed) {
        Log::Info("Ostra Ads Rewarded Ad Completed");
        if (funckAfterReward) funckAfterReward();
        isShowing = false;
    }
    // Reset before RepeatLoad reads it, so the reload after a show has a delay of 0 s unless one
    // is already waiting.
    counter = 0;
    RepeatLoad();
}
