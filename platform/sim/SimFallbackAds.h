#pragma once
// Desktop stand-in for the fallback advertising SDK. Like the primary stand-in it works on a
// thread of its own, but, as the phone SDK's engine plugin does, it hands every report to the
// frame thread before calling the game: listeners run while the executor drains, and a
// listener that is a destroyed component is not called.
//
// Ad units whose id contains "rewarded" (in any case) are rewarded placements; the others
// are interstitials.

#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "platform/runtime/MainThreadExecutor.h"
#include "platform/sdk/FallbackAdsSdk.h"
#include "platform/sim/SimAdScheduler.h"
#include "platform/sim/SimAdScreen.h"
#include "platform/sim/SimAdsProfile.h"

namespace Platform {

class SimFallbackAds final : public FallbackAdsSdk, public FrameService {
public:
    SimFallbackAds(const SimAdsProfile& profile, MainThreadExecutor& executor, SimAdScreen& screen);
    ~SimFallbackAds() override;

    void Initialize(const std::string& gameId, bool testMode, FallbackInitializationListener* listener) override;
    bool IsInitialized() const override;
    void Load(const std::string& adUnitId, FallbackLoadListener* listener) override;
    void Show(const std::string& adUnitId, FallbackShowListener* listener) override;
    void BannerSetPosition(FallbackBannerPosition position) override;
    void BannerLoad(const std::string& adUnitId, FallbackBannerLoadOptions options) override;
    void BannerShow(const std::string& adUnitId, FallbackBannerOptions options) override;
    void BannerHide(bool destroy) override;

    void BeforeDrain(World& world) override;
    // The next report due, or now while the banner's place is behind its view.
    FrameDue NextDue(const World& world) const override;

    // What tests look at.
    struct Start {
        std::string gameId;
        bool testMode = false;
    };
    const std::vector<Start>& Starts() const { return starts_; }
    const std::vector<std::string>& Loads() const { return loads_; }
    const std::vector<std::string>& Shows() const { return shows_; }
    FallbackBannerPosition BannerPosition() const { return bannerPosition_; }
    int BannerHides() const { return bannerHides_; }
    std::vector<std::thread::id> CallerThreads() const;
    // Reports a show completion for `adUnitId` later, as if an ad of that unit had ended.
    void ReportLateCompletion(const std::string& adUnitId, FallbackShowCompletionState state, FallbackShowListener* listener,
                              double delay);

private:
    void NoteCall();
    double Chance();
    bool IsRewarded(const std::string& adUnitId) const;
    const SimAdKindProfile& KindProfile(const std::string& adUnitId) const;
    // From the stand-in's thread to the frame thread: `work` runs while the executor drains,
    // and not at all when `listener` is a component that has gone.
    void Deliver(const void* listener, Ref<Object> owner, std::function<void()> work);
    template <class L>
    Ref<Object> OwnerOf(L* listener) const { return Ref<Object>(dynamic_cast<Object*>(listener)); }

    SimAdsProfile profile_;
    MainThreadExecutor& executor_;
    SimAdScreen& screen_;
    SimAdScheduler scheduler_;
    std::mt19937_64 random_;
    double frameNow_ = 0;

    // Frame thread.
    bool initialized_ = false;
    std::set<std::string> loadedUnits_;
    std::vector<Start> starts_;
    std::vector<std::string> loads_, shows_;
    FallbackBannerPosition bannerPosition_ = FallbackBannerPosition::BottomCenter;
    bool bannerLoaded_ = false, bannerVisible_ = false;
    int bannerHides_ = 0;
    std::function<void()> bannerHideCallback_;
    int rewardedLoads_ = 0, interstitialLoads_ = 0, bannerLoads_ = 0;

    mutable std::mutex recordMutex_;
    std::vector<std::thread::id> callerThreads_;
};

} // namespace Platform
