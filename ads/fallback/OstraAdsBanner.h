/*
 * Declares the fallback banner component and gives the SDK's banner positions their text names.
 */
#pragma once
// The fallback network's banner at the bottom centre, shown as soon as it has loaded.

#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/sdk/FallbackAdsSdk.h"

class OstraAdsBanner : public Platform::Behaviour {
    PLATFORM_COMPONENT(OstraAdsBanner)
public:
    static OstraAdsBanner* inst(const Platform::World& world);

    Platform::FallbackBannerPosition _bannerPosition = Platform::FallbackBannerPosition::BottomCenter;
    std::string _androidAdUnitId = "_Banner";
    std::string _iOSAdUnitId = "_Banner";
    // The unit passed to the SDK; Start sets it, so a value from elsewhere is overwritten there.
    std::string _adUnitId;
    bool isShowing = false;

    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();

protected:
    void Awake() override;
    void Start() override;

private:
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked();
    void OnBannerShown();
    void OnBannerHidden();
    // The World's one, once found.
    struct Shared {
        Platform::Ref<OstraAdsBanner> pinstance;
    };
};

namespace Platform {
// A declaration of the primary template is all that the specialisation below needs.
template <class E>
struct EnumDescription;
}

template <>
struct Platform::EnumDescription<Platform::FallbackBannerPosition> {
    static constexpr const char* name = "BannerPosition";
    static std::span<const std::string_view> Names()
    {
        // The order must match the enumerators' values where a name is looked up by index, as
        // StateName does for another enum: index 4 gives BOTTOM_CENTER. The array is static, so
        // the returned span stays valid after the call.
        static constexpr std::string_view names[] = {"TOP_LEFT",     "TOP_CENTER",    "TOP_RIGHT", "BOTTOM_LEFT",
                                                     "BOTTOM_CENTER", "BOTTOM_RIGHT", "CENTER"};
        return names;
    }
};
