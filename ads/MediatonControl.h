#pragma once
// Routes the screens' requests for interstitials and the banner to the network that has
// proved itself: the primary one as soon as any of its advertisements has loaded, the
// fallback one until then. Decided anew at every call; it holds no state of its own. The
// World is the caller's, for finding the fallback controllers among its components.
//
// The minimum pause between interstitials holds across both networks: an attempt of either
// counts for both, so a switch of networks never brings two full-screen ads inside the pause.

namespace Platform {
class World;
}

class MediatonControl {
public:
    static void ShowInterstitial(const Platform::World& world);
    static void ShowBanner(const Platform::World& world);
    // Both networks' banners, whichever serves.
    static void HideBanner(const Platform::World& world);
};
