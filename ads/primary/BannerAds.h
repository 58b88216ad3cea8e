#pragma once
// The primary network's banner at the bottom of the screen, created once the SDK has started
// at the adaptive size for the full screen width. One live instance, kept across scene
// changes.

#include <memory>
#include <string>

#include "platform/runtime/Component.h"

namespace Platform {
class BannerView;
}

class BannerAds : public Platform::Behaviour {
    PLATFORM_COMPONENT(BannerAds)
public:
    static Platform::Ref<BannerAds> instance;
    std::string adUnitId;

    void CreateBanner();
    void OnAdLoaded();
    static void Show();
    static void Hide();

    const std::shared_ptr<Platform::BannerView>& View() const { return bannerView; }
    static void ResetForNewRun();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::FrameRoutine WaitForAdmobInit();
    std::shared_ptr<Platform::BannerView> bannerView;
};
