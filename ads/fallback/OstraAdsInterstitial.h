#pragma once
// Fallback interstitials: shown at most once every 30 s of game time, reloaded after every
// show and every failure with delays growing by 3 s, wrapping at 30.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/sdk/FallbackAdsSdk.h"

class OstraAdsInterstitial : public Platform::Behaviour,
                             public Platform::FallbackLoadListener,
                             public Platform::FallbackShowListener {
    PLATFORM_COMPONENT(OstraAdsInterstitial)
public:
    static OstraAdsInterstitial* Inst(const Platform::World& world);

    // What the World's fallback interstitials share: the pause between two and when the last
    // was shown (the mediation reads them too).
    struct Shared {
        Platform::Ref<OstraAdsInterstitial> _pinstance;
        float minPauseBtwInterstitialsSec = 30;
        float timestampLastInterstitialShown = 0;
    };
    static Shared& Of(const Platform::World& world);
    bool isShowing = false;
    std::string _androidAdUnitId = "video";
    std::string _iOsAdUnitId = "video";
    std::string _adUnitId;
    int32_t counter = 0;
    Platform::FrameRoutine corWait;

    // The throttled entry point; ShowAd() below shows without regard to the pause.
    void Show_NotOften();
    void LoadAd();
    void ShowAd();
    void RepeatLoading();

    void OnFallbackAdLoaded(const std::string& adUnitId) override;
    void OnFallbackAdFailedToLoad(const std::string& adUnitId, Platform::FallbackLoadError error, const std::string& message) override;
    void OnFallbackAdShowFailure(const std::string& adUnitId, Platform::FallbackShowError error, const std::string& message) override;
    void OnFallbackAdShowStart(const std::string& adUnitId) override;
    void OnFallbackAdShowClick(const std::string& adUnitId) override;
    void OnFallbackAdShowComplete(const std::string& adUnitId, Platform::FallbackShowCompletionState state) override;

protected:
    void Awake() override;

private:
    int waitTimeToload(); // adds 1 to counter
    Platform::FrameRoutine LoadAfter(float time);
};
