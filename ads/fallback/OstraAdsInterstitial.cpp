/*
 * Shows the fallback network's interstitials with a minimum pause between them and keeps asking
 * the SDK for the next one. A failed load, a failed show and a completed show all lead to
 * RepeatLoading, which waits in a routine and then calls LoadAd, whose answer comes back through
 * the listener methods. The pause and the time of the last attempt are shared through the World,
 * where MediatonControl reads them as well; counter and corWait belong to the component.
 */
#include "ads/fallback/OstraAdsInterstitial.h"

#include "ads/fallback/OstraAdsIniter.h"
#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace Platform;


const ClassDescription& OstraAdsInterstitial::Description()
{
    static const ClassDescription d{
        ClassBuilder<OstraAdsInterstitial, Behaviour>("OstraAdsInterstitial")
            .StaticField("minPauseBtwInterstitialsSec", &Shared::minPauseBtwInterstitialsSec)
            .StaticField("timestampLastInterstitialShown", &Shared::timestampLastInterstitialShown)
            .Field("isShowing", &OstraAdsInterstitial::isShowing, NotSerialised)
            .Field("_androidAdUnitId", &OstraAdsInterstitial::_androidAdUnitId, Private)
            .Field("_iOsAdUnitId", &OstraAdsInterstitial::_iOsAdUnitId, Private)
            .Field("_adUnitId", &OstraAdsInterstitial::_adUnitId, RunTime)
            .Field("counter", &OstraAdsInterstitial::counter, RunTime)
            .Field("corWait", &OstraAdsInterstitial::corWait, RunTime)};
    return d;
}

// The const_cast lets callers that hold a const World reach the shared state and change it.
OstraAdsInterstitial::Shared& OstraAdsInterstitial::Of(const World& world) { return const_cast<World&>(world).Single<Shared>(); }

OstraAdsInterstitial* OstraAdsInterstitial::Inst(const World& world)
{
    Ref<OstraAdsInterstitial>& instance = Of(world)._pinstance;
    if (!instance) instance = world.FindObjectOfType<OstraAdsInterstitial>(true);
    return instance.Get();
}

void OstraAdsInterstitial::Awake()
{
    if (const AppServices* app = GetWorld().app) {
        _androidAdUnitId = app->deployment.Text("fallbackAds", "interstitialAndroid", _androidAdUnitId);
        _iOsAdUnitId = app->deployment.Text("fallbackAds", "interstitialIos", _iOsAdUnitId);
    }
    const AppServices* app = GetWorld().app;
    // Chosen after the deployment's values are read, so that _adUnitId gets the final ones.
    // Without AppServices the Android unit is used.
    _adUnitId = app && app->platform == RuntimePlatform::IPhonePlayer ? _iOsAdUnitId : _androidAdUnitId;
}

// Counts first, then computes: from counter 0 the waits are 3, 6, 9 and so on to 27 s; the tenth
// gives 30 % 30 = 0 s and the eleventh 3 s again.
int OstraAdsInterstitial::waitTimeToload()
{
    ++counter;
    return (3 * counter) % 30;
}

void OstraAdsInterstitial::Show_NotOften()
{
    float now = float(GetWorld().time.time);
    Shared& shared = Of(GetWorld());
    // The time of the last show starts at 0, so nothing is shown in the first 30 s of game time:
    // at 30 the test 30 - 0 > 30 still fails.
    if (!(now - shared.timestampLastInterstitialShown > shared.minPauseBtwInterstitialsSec)) return;
    ShowAd();
    // Records the attempt, whether or not the SDK then shows an ad, so a failed show uses up the
    // pause too.
    shared.timestampLastInterstitialShown = now;
}

void OstraAdsInterstitial::LoadAd()
{
    Log::Info("Loading Ad: " + _adUnitId);
    if (FallbackAdsSdk* sdk = OstraAdsIniter::Sdk(GetWorld())) sdk->Load(_adUnitId, this);
}

void OstraAdsInterstitial::ShowAd()
{
    Log::Info("Showing Ad: " + _adUnitId);
    if (FallbackAdsSdk* sdk = OstraAdsIniter::Sdk(GetWorld())) sdk->Show(_adUnitId, this);
    isShowing = true;
}

void OstraAdsInterstitial::RepeatLoading()
{
    // At most one reload waits at a time. Returning before waitTimeToload() also keeps a refused
    // call from raising counter and lengthening the next wait.
    if (corWait.IsSet()) return;
    corWait = StartRoutine(LoadAfter(float(waitTimeToload())));
}

FrameRoutine OstraAdsInterstitial::LoadAfter(float time)
{
    co_await WaitForSeconds{time};
    LoadAd();
    // Emptied so that the next RepeatLoading can start a new wait.
    corWait = {};
}

// After a success the next wait starts again at 3 s.
void OstraAdsInterstitial::OnFallbackAdLoaded(const std::string&) { counter = 0; }

void OstraAdsInterstitial::OnFallbackAdFailedToLoad(const std::string& adUnitId, FallbackLoadError error, const std::string& message)
{
    Log::Info("Error loading Ad Unit: " + adUnitId + " - " + FallbackErrorName(error) + " - " + message);
    RepeatLoading();
}

void OstraAdsInterstitial::OnFallbackAdShowFailure(const std::string& adUnitId, FallbackShowError error, const std::string& message)
{
    Log::Info("Error showing Ad Unit " + adUnitId + ": " + FallbackErrorName(error) + " - " + message);
    isShowing = false;
    RepeatLoading();
}

void OstraAdsInterstitial::OnFallbackAdShowStart(const std::string&) {}
void OstraAdsInterstitial::OnFallbackAdShowClick(const std::string&) {}

void OstraAdsInterstitial::OnFallbackAdShowComplete(const std::string&, FallbackShowCompletionState)
{
    // Reset before RepeatLoading, which reads it for the delay: the reload after a completed show
    // waits 3 s, however many failures came before.
    counter = 0;
    RepeatLoading();
    isShowing = false;
}
