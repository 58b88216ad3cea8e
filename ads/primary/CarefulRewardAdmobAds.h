#pragma once
// Keeps one rewarded advertisement of the primary network loaded and shows it on request.
// Its loop requests one once the SDK has started, and after a failure or a close drops the
// object and requests anew after a pause in real time; it ends once the fallback network has
// taken over. Every request and event is traced in the diagnostics panel's text.

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Component.h"

namespace Platform {
class PrimaryAdsSdk;
class FullScreenAd;
class RewardedAd;
struct AdError;
struct Reward;
} // namespace Platform

class CarefulRewardAdmobAds : public Platform::Behaviour {
    PLATFORM_COMPONENT(CarefulRewardAdmobAds)
public:
    static constexpr float NoReloadNeeded = -1;
    static constexpr float DelayAfterFail = 3;
    static constexpr float DelayAfterNormal = 0.5f;

    // The World's one (the latest awoken) and whether its advertisement shows.
    struct Shared {
        Platform::Ref<CarefulRewardAdmobAds> instance;
        bool isShowing = false;
    };
    static Shared& Of(const Platform::World& world);
    static CarefulRewardAdmobAds* Instance(const Platform::World& world) { return Of(world).instance.Get(); }
    std::function<void()> onReward;
    std::shared_ptr<Platform::RewardedAd> rewardedAd;

    bool IsReadyToShow() const;
    void Show(std::function<void()> onReward);

    // The events, on the frame thread. Events of an advertisement object that the loop has
    // already dropped are ignored.
    void HandleOnAdLoaded(Platform::FullScreenAd& sender);
    void HandleOnAdFailedToLoad(Platform::FullScreenAd& sender, const Platform::AdError& error);
    void HandleOnAdOpening(Platform::FullScreenAd& sender);
    void HandleOnAdFailedToShow(Platform::FullScreenAd& sender, const Platform::AdError& error);
    void HandleOnAdClosed(Platform::FullScreenAd& sender);
    void HandleOnEarnedReward(Platform::FullScreenAd& sender, const Platform::Reward& reward);

protected:
    void Awake() override;

private:
    std::shared_ptr<Platform::RewardedAd> RequestAd();
    Platform::FrameRoutine CorLoop();
    void DontShow_Later(float time);
    Platform::FrameRoutine CorWait(float time, std::function<void()> onFinish);
    bool IsCurrent(const Platform::FullScreenAd& sender) const;

    float needReloadAfter = NoReloadNeeded;
    bool rewarded = false;
    Platform::FrameRoutine corLoop;
    std::string adUnitId;
    Platform::FrameRoutine corWait;
};
