/*
 * Loads the fallback network's banner and shows it when the SDK reports it loaded. OstraAdsIniter
 * calls LoadBanner once the SDK runs; the loaded callback then calls ShowBannerAd, and the shown
 * and hidden callbacks keep isShowing. Loading and showing both pass _adUnitId, which stays empty
 * until Start has filled it from the values Awake read.
 */
#include "ads/fallback/OstraAdsBanner.h"

#include "ads/fallback/OstraAdsIniter.h"
#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

using namespace Platform;


const ClassDescription& OstraAdsBanner::Description()
{
    static const ClassDescription d{ClassBuilder<OstraAdsBanner, Behaviour>("OstraAdsBanner")
                                        .Field("_bannerPosition", &OstraAdsBanner::_bannerPosition, Private)
                                        .Field("_androidAdUnitId", &OstraAdsBanner::_androidAdUnitId, Private)
                                        .Field("_iOSAdUnitId", &OstraAdsBanner::_iOSAdUnitId, Private)
                                        .Field("_adUnitId", &OstraAdsBanner::_adUnitId, RunTime)
                                        .Field("isShowing", &OstraAdsBanner::isShowing, NotSerialised)};
    return d;
}

// Searches only when the World's stored reference is empty or its banner is gone. The result is
// null if the World has no banner, so callers test it.
OstraAdsBanner* OstraAdsBanner::inst(const World& world)
{
    Ref<OstraAdsBanner>& pinstance = const_cast<World&>(world).Single<Shared>().pinstance;
    if (!pinstance) pinstance = world.FindObjectOfType<OstraAdsBanner>(true);
    return pinstance.Get();
}

// Each field's present value is passed as the default for its deployment setting.
void OstraAdsBanner::Awake()
{
    if (const AppServices* app = GetWorld().app) {
        _androidAdUnitId = app->deployment.Text("fallbackAds", "bannerAndroid", _androidAdUnitId);
        _iOSAdUnitId = app->deployment.Text("fallbackAds", "bannerIos", _iOSAdUnitId);
    }
}

void OstraAdsBanner::Start()
{
    // The Android unit on every platform, as the shipped game has it.
    _adUnitId = _androidAdUnitId;
    // BannerLoad takes no position, so it is handed to the SDK separately here.
    if (FallbackAdsSdk* sdk = OstraAdsIniter::Sdk(GetWorld())) sdk->BannerSetPosition(_bannerPosition);
}

void OstraAdsBanner::LoadBanner()
{
    FallbackAdsSdk* sdk = OstraAdsIniter::Sdk(GetWorld());
    if (!sdk) return;
    // The SDK keeps plain callbacks: they find this component through a reference that
    // reads as none once it is gone.
    Ref<OstraAdsBanner> self(this);
    sdk->BannerLoad(_adUnitId, {[self] {
                                    if (self) self->OnBannerLoaded();
                                },
                                [self](const std::string& message) {
                                    if (self) self->OnBannerError(message);
                                }});
}

void OstraAdsBanner::ShowBannerAd()
{
    FallbackAdsSdk* sdk = OstraAdsIniter::Sdk(GetWorld());
    if (!sdk) return;
    Ref<OstraAdsBanner> self(this);
    // The callbacks go by position: clicked, hidden, shown. All three take no arguments, so
    // swapping the last two would turn isShowing round without an obvious error.
    sdk->BannerShow(_adUnitId, {[self] {
                                    if (self) self->OnBannerClicked();
                                },
                                [self] {
                                    if (self) self->OnBannerHidden();
                                },
                                [self] {
                                    if (self) self->OnBannerShown();
                                }});
}

// Leaves isShowing alone; it turns false when the SDK calls OnBannerHidden.
void OstraAdsBanner::HideBannerAd()
{
    if (FallbackAdsSdk* sdk = OstraAdsIniter::Sdk(GetWorld())) sdk->BannerHide(false);
}

void OstraAdsBanner::OnBannerLoaded()
{
    Log::Info("Banner loaded");
    ShowBannerAd();
}

// A failed load is only logged; unlike the interstitial and the rewarded ad, the banner has no
// routine that tries again.
void OstraAdsBanner::OnBannerError(const std::string& message) { Log::Info("Banner Error: " + message); }
void OstraAdsBanner::OnBannerClicked() {}
// isShowing follows the SDK's reports, not the requests, so it is still false between BannerShow
// and this callback.
void OstraAdsBanner::OnBannerShown() { isShowing = true; }
void OstraAdsBanner::OnBannerHidden() { isShowing = false; }
