#pragma once
// The primary network's banner at the bottom of the screen, created once the SDK has started
// at the adaptive size for the full screen width, and made again at the new size when the
// screen turns or changes size. One live instance, kept across scene changes.

#include <memory>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace Platform {
class BannerView;
}

class BannerAds : public Platform::Behaviour {
    PLATFORM_COMPONENT(BannerAds)
public:
    // The World's one live instance.
    static BannerAds* Instance(const Platform::World& world);
    std::string adUnitId;

    void CreateBanner();
    void OnAdLoaded();
    static void Show(const Platform::World& world);
    static void Hide(const Platform::World& world);

    const std::shared_ptr<Platform::BannerView>& View() const { return bannerView; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::FrameRoutine WaitForAdmobInit();
    // A banner of the old screen's size would cover the buttons over a lower one.
    void OnScreenChanged();
    struct Shared {
        Platform::Ref<BannerAds> instance;
    };
    static Platform::Ref<BannerAds>& InstanceRef(const Platform::World& world);
    std::shared_ptr<Platform::BannerView> bannerView;
    bool bannerHidden = false;
    Platform::Event<>::Token screenToken = 0;
};
