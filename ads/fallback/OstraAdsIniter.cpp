/*
 * Starts the fallback SDK and, once it is ready, the loading of its three kinds of advertisement.
 * InitializeAds passes this object as the listener and also starts a routine that polls the SDK,
 * so readiness can arrive by either way. Both end in OnFallbackInitComplete, where isInit makes a
 * later arrival do nothing. Awake has to run before InitializeAds for the deployment's game ids
 * and test mode to count.
 */
#include "ads/fallback/OstraAdsIniter.h"

#include "ads/fallback/OstraAdsBanner.h"
#include "ads/fallback/OstraAdsInterstitial.h"
#include "ads/fallback/OstraAdsReward.h"
#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace Platform;


const ClassDescription& OstraAdsIniter::Description()
{
    static const ClassDescription d{ClassBuilder<OstraAdsIniter, Behaviour>("OstraAdsIniter")
                                        .Field("_androidGameId", &OstraAdsIniter::_androidGameId, Private | CanBeEmpty)
                                        .Field("_iOSGameId", &OstraAdsIniter::_iOSGameId, Private | CanBeEmpty)
                                        .Field("_testMode", &OstraAdsIniter::_testMode, Private)
                                        .Field("_gameId", &OstraAdsIniter::_gameId, RunTime)
                                        .Field("isInit", &OstraAdsIniter::isInit, RunTime)
                                        .Field("initEnum", &OstraAdsIniter::initEnum, RunTime)};
    return d;
}

OstraAdsIniter* OstraAdsIniter::inst(const World& world)
{
    Ref<OstraAdsIniter>& pinstance = const_cast<World&>(world).Single<Shared>().pinstance;
    if (!pinstance) pinstance = world.FindObjectOfType<OstraAdsIniter>(true);
    return pinstance.Get();
}

// Null when the World has no AppServices or these hold no fallback SDK; the fallback controllers
// test for that before each use.
FallbackAdsSdk* OstraAdsIniter::Sdk(const World& world) { return world.app ? world.app->fallbackAds : nullptr; }

void OstraAdsIniter::Awake()
{
    // The deployment's values win over the scene's.
    if (const AppServices* app = GetWorld().app) {
        _androidGameId = app->deployment.Text("fallbackAds", "androidGameId", _androidGameId);
        _iOSGameId = app->deployment.Text("fallbackAds", "iosGameId", _iOSGameId);
        _testMode = app->deployment.Flag("fallbackAds", "testMode", _testMode);
    }
}

void OstraAdsIniter::InitializeAds()
{
    const AppServices* app = GetWorld().app;
    // Any platform but IPhonePlayer, and a World without AppServices, takes the Android id.
    _gameId = app && app->platform == RuntimePlatform::IPhonePlayer ? _iOSGameId : _androidGameId;
    if (FallbackAdsSdk* sdk = Sdk(GetWorld())) sdk->Initialize(_gameId, _testMode, this);
    // A repeated call while the polling runs does not start a second routine.
    if (!initEnum.IsSet()) initEnum = StartRoutine(WaitInit());
}

// Checks once per frame with no time limit. OnFallbackInitFailed only logs, so a reported failure
// does not end the polling.
FrameRoutine OstraAdsIniter::WaitInit()
{
    for (;;) {
        FallbackAdsSdk* sdk = Sdk(GetWorld());
        if (sdk && sdk->IsInitialized()) {
            // Emptied before the call below, which stops any routine still held in initEnum;
            // otherwise this routine would be told to stop itself while running.
            initEnum = {};
            OnFallbackInitComplete();
            co_return;
        }
        co_await WaitForNextFrame{};
    }
}

void OstraAdsIniter::OnFallbackInitComplete()
{
    if (isInit) return;
    Log::Info("Ostra Ads initialization complete.");
    const World& world = GetWorld();
    // A controller that the World lacks is skipped, and the others still load.
    if (OstraAdsBanner* banner = OstraAdsBanner::inst(world)) banner->LoadBanner();
    if (OstraAdsInterstitial* interstitial = OstraAdsInterstitial::Inst(world)) interstitial->LoadAd();
    if (OstraAdsReward* reward = OstraAdsReward::Inst(world)) reward->LoadAd();
    isInit = true;
    // Still set only when the listener's report came before the polling noticed; the routine is
    // then no longer needed.
    if (initEnum.IsSet()) {
        initEnum.Stop();
        initEnum = {};
    }
}

void OstraAdsIniter::OnFallbackInitFailed(FallbackInitializationError error, const std::string& message)
{
    Log::Info(std::string("Ostra Ads Initialization Failed: ") + FallbackErrorName(error) + " - " + message);
}
