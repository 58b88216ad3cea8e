#pragma once
// Keeps one rewarded advertisement of the fallback network loaded and shows it on request;
// the reward is paid only for one watched to the end, of this controller's own ad unit.

#include <functional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/sdk/FallbackAdsSdk.h"

class OstraAdsReward : public Platform::Behaviour,
                       public Platform::FallbackLoadListener,
                       public Platform::FallbackShowListener {
    PLATFORM_COMPONENT(OstraAdsReward)
public:
    static OstraAdsReward* Inst(const Platform::World& world);

    std::string _androidAdUnitId = "rewardedVideo";
    std::string _iOSAdUnitId = "rewardedVideo";
    // Set while a delayed reload is waiting; RepeatLoad() starts nothing until it is cleared.
    Platform::FrameRoutine corWhait;
    // Delayed loads tried since the last success or the last finished show.
    int32_t counter = 0;
    std::string _adUnitId;
    // May be empty: it is tested before it is called.
    std::function<void()> funckAfterReward;
    bool isShowing = false;

    void LoadAd();
    // True from a successful load until the next ShowAd() or show failure.
    bool IsReadyToShow() const { return loadingIsReady; }
    void ShowAd(std::function<void()> action);
    void RepeatLoad();

    void OnFallbackAdLoaded(const std::string& adUnitId) override;
    void OnFallbackAdFailedToLoad(const std::string& adUnitId, Platform::FallbackLoadError error, const std::string& message) override;
    void OnFallbackAdShowFailure(const std::string& adUnitId, Platform::FallbackShowError error, const std::string& message) override;
    void OnFallbackAdShowStart(const std::string& adUnitId) override;
    void OnFallbackAdShowClick(const std::string& adUnitId) override;
    void OnFallbackAdShowComplete(const std::string& adUnitId, Platform::FallbackShowCompletionState state) override;

protected:
    void Awake() override;

private:
    // Seconds, without changing the counter: 0 gives 0, 1 gives 3 and 10 gives 30. At 11 it wraps
    // to 33 % 31 = 2, so later rounds run through different values.
    int waitTimeToload() const { return (3 * counter) % 31; }
    Platform::FrameRoutine WaitForLoad(float time);

    bool loadingIsReady = false;
    // The World's one, once found.
    struct Shared {
        Platform::Ref<OstraAdsReward> _pinstance;
    };
};
