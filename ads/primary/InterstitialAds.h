#pragma once
// The primary network's interstitials: at most one attempt every 30 s of game time, loaded on
// demand (once the SDK has started, after each close, and when an attempt finds none
// loaded). One live instance, kept across scene changes; its state is its World's.

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Component.h"

namespace Platform {
class InterstitialAd;
class FullScreenAd;
} // namespace Platform

class InterstitialAds : public Platform::Behaviour {
    PLATFORM_COMPONENT(InterstitialAds)
public:
    // The World's one live instance and what it keeps between its objects.
    struct Shared {
        Platform::Ref<InterstitialAds> instance;
        bool isShowing = false;
        std::shared_ptr<Platform::InterstitialAd> adMobInterstitial;
        float minPauseBtwInterstitialsSec = 30;
        float timestampLastInterstitialShown = 0;
        std::string adMobInterstitialID;
    };
    static Shared& Of(const Platform::World& world);

    static void Show_NotOften(const Platform::World& world);
    static void Show(const Platform::World& world);
    void OnLoaded();
    static void ShowSometimesAfterDelay(const Platform::World& world, float delaySecs);
    // Takes the pause from a text such as a remote setting; a text that is no number keeps
    // the pause and says so.
    void SetMinPauseBtwInterstitials(const std::string& value);
    // The pause in `value`, into `seconds`; else what is wrong with it, and `seconds` is kept.
    static std::string ParsePause(const std::string& value, float& seconds);

    static InterstitialAds* Instance(const Platform::World& world) { return Of(world).instance.Get(); }
    static float MinPause(const Platform::World& world) { return Of(world).minPauseBtwInterstitialsSec; }
    static float TimestampLastInterstitialShown(const Platform::World& world) { return Of(world).timestampLastInterstitialShown; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void Preload(const Platform::World& world);
    void InitInterstitial(const std::string& id);
    Platform::FrameRoutine WaitForAdmobInit();
    void DontShow_Later(float time);
    Platform::FrameRoutine CorWait(float time, std::function<void()> onFinish);
    Platform::FrameRoutine CorShowAfter(float delaySecs);
    void OnClosed(Platform::FullScreenAd& sender);

    static constexpr const char* MIN_PAUSE_BTW_INTERSTITIALS_SEC = "30";
    std::string ADMOB_INTERSTITIAL_ID_ANDROID;
    std::string ADMOB_INTERSTITIAL_ID_IOS;
    Platform::FrameRoutine corWait;
};
