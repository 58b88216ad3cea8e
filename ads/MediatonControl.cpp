#include "ads/MediatonControl.h"

#include "ads/fallback/OstraAdsBanner.h"
#include "ads/fallback/OstraAdsInterstitial.h"
#include "ads/primary/BannerAds.h"
#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/InterstitialAds.h"

const Platform::World* MediatonControl::world = nullptr;

void MediatonControl::UseWorld(const Platform::World& w) { world = &w; }
void MediatonControl::ResetForNewRun() { world = nullptr; }

void MediatonControl::ShowInterstitial()
{
    if (CarefulAdmobIniter::admobAdsWorking == 1) {
        InterstitialAds::Show_NotOften();
    } else if (world) {
        if (OstraAdsInterstitial* fallback = OstraAdsInterstitial::Inst(*world)) fallback->Show_NotOften();
    }
}

void MediatonControl::ShowBanner()
{
    if (CarefulAdmobIniter::admobAdsWorking == 1) {
        BannerAds::Show();
    } else if (world) {
        if (OstraAdsBanner* fallback = OstraAdsBanner::inst(*world)) fallback->ShowBannerAd();
    }
}

void MediatonControl::HideBanner()
{
    BannerAds::Hide();
    if (world)
        if (OstraAdsBanner* fallback = OstraAdsBanner::inst(*world)) fallback->HideBannerAd();
}
