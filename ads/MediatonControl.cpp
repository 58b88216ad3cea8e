#include "ads/MediatonControl.h"

#include "ads/fallback/OstraAdsBanner.h"
#include "ads/fallback/OstraAdsInterstitial.h"
#include "ads/primary/BannerAds.h"
#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/InterstitialAds.h"
#include "platform/runtime/World.h"

void MediatonControl::ShowInterstitial(const Platform::World& world)
{
    // Each network keeps its own pause; a child must also never see one network's interstitial
    // right after the other's, so the last attempt of the network not asked counts too.
    const float now = float(world.time.time);
    if (CarefulAdmobIniter::Of(world).admobAdsWorking == 1) {
        if (!(now - OstraAdsInterstitial::Of(world).timestampLastInterstitialShown > InterstitialAds::MinPause(world))) return;
        InterstitialAds::Show_NotOften(world);
    } else if (OstraAdsInterstitial* fallback = OstraAdsInterstitial::Inst(world)) {
        if (!(now - InterstitialAds::TimestampLastInterstitialShown(world) > OstraAdsInterstitial::Of(world).minPauseBtwInterstitialsSec)) return;
        fallback->Show_NotOften();
    }
}

void MediatonControl::ShowBanner(const Platform::World& world)
{
    if (CarefulAdmobIniter::Of(world).admobAdsWorking == 1) {
        BannerAds::Show(world);
    } else if (OstraAdsBanner* fallback = OstraAdsBanner::inst(world)) {
        fallback->ShowBannerAd();
    }
}

void MediatonControl::HideBanner(const Platform::World& world)
{
    BannerAds::Hide(world);
    if (OstraAdsBanner* fallback = OstraAdsBanner::inst(world)) fallback->HideBannerAd();
}
