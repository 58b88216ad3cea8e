#pragma once
// Routes the screens' requests for interstitials and the banner to the network that has
// proved itself: the primary one as soon as any of its advertisements has loaded, the
// fallback one until then. Decided anew at every call; it holds no state of its own.

namespace Platform {
class World;
}

class MediatonControl {
public:
    static void ShowInterstitial();
    static void ShowBanner();
    // Both networks' banners, whichever serves.
    static void HideBanner();

    // The World whose fallback controllers receive requests; the advertising components set
    // it when they wake.
    static void UseWorld(const Platform::World& world);
    static void ResetForNewRun();

private:
    static const Platform::World* world;
};
