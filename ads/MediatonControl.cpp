/*
 * Reads one flag of the primary network to pick a controller; if the fallback's is not found in
 * the World, the request is dropped.
 */
#include "ads/MediatonControl.h"

#include "ads/fallback/OstraAdsBanner.h"
#include "ads/fallback/OstraAdsInterstitial.h"
#include "ads/primary/BannerAds.h"
#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/InterstitialAds.h"

void MediatonControl::ShowInterstitial(const Platform::World& world)
{
    if (CarefulAdmobIniter::admobAdsWorking == 1) {
        InterstitialAds::Show_NotOften();
    } else if (OstraAdsInterstitial* fallback = OstraAdsInterstitial::Inst(world)) {
        fallback->Show_NotOften();
    }
}

void MediatonControl::ShowBanner(const Platform::World& world)
{
    if (CarefulAdmobIniter::admobAdsWorking == 1) {
        BannerAds::Show();
    } else if (OstraAdsBanner* fallback = OstraAdsBanner::inst(world)) {
        fallback->ShowBannerAd();
    }
}

void MediatonControl::HideBanner(const Platform::World& world)
{
    // The choice may have changed since the banner was shown: one put up by the fallback must
    // still go away after the primary network has taken over.
    BannerAds::Hide();
    if (OstraAdsBanner* fallback = OstraAdsBanner::inst(world)) fallback->HideBannerAd();
}
