#pragma once
// Desktop stand-in for the primary advertising SDK. It behaves as the phone SDK does as far
// as the game can tell: initialisation, loads and shows take time, fills and failures follow
// the simulation profile, and every report comes from the stand-in's own thread.
//
// It records the thread of every call the game makes into it and every request it was
// given, for tests.

#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include "platform/runtime/MainThreadExecutor.h"
#include "platform/sdk/PrimaryAdsSdk.h"
#include "platform/sim/SimAdScheduler.h"
#include "platform/sim/SimAdScreen.h"
#include "platform/sim/SimAdsProfile.h"

namespace Platform {

class SimPrimaryAds final : public PrimaryAdsSdk, public FrameService {
public:
    // The stand-in reports to `executor` (the World's) and shows its cards on `screen`.
    SimPrimaryAds(const SimAdsProfile& profile, MainThreadExecutor& executor, SimAdScreen& screen);
    ~SimPrimaryAds() override;

    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    MainThreadExecutor& MainThread() override;
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
    AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width) override;

    void BeforeDrain(World& world) override;
    // The next report due, or now while the banner's place is behind its view.
    FrameDue NextDue(const World& world) const override;

    // What tests look at.
    struct Request {
        std::string kind; // "rewarded", "interstitial", "banner"
        std::string adUnitId;
        AdRequest request;
    };
    std::vector<Request> Requests() const;
    RequestConfiguration Configuration() const;
    int InitializeCalls() const { return initializeCalls_; }
    // Threads the game called from; all of them should be the frame thread.
    std::vector<std::thread::id> CallerThreads() const;
    std::thread::id SdkThread() const { return scheduler_.ThreadId(); }
    SimAdScheduler& Scheduler() { return scheduler_; }
    // Reports an event of an advertisement object again later, as a phone SDK sometimes
    // does for an object the game has already let go: "loaded", "failedToLoad", "closed".
    void ReportLate(const std::shared_ptr<FullScreenAd>& ad, const std::string& event, double delay);
    // The last few full-screen advertisement objects made, oldest first; the stand-in keeps
    // them, as a phone SDK keeps objects that may still report.
    std::vector<std::shared_ptr<FullScreenAd>> RecentAds() const { return recent_; }
    // Whether the game has let go of an advertisement object of this stand-in.
    static bool IsDestroyed(const FullScreenAd& ad);
    // Every banner view made, oldest first, and whether it is still alive (not destroyed).
    struct BannerRecord {
        std::string adUnitId;
        AdSize size;
        AdPosition position = AdPosition::Bottom;
        bool live = true;
    };
    std::vector<BannerRecord> BannerViews() const;
    // Whether the next load of a kind fills; counts the load.
    bool NextLoadFills(const SimAdKindProfile& kind, int& loadsSoFar);
    // The screen, for the adaptive banner size; the frame updates it.
    Screen screen;

    class Ad;
    class Banner;

private:
    friend class Ad;
    friend class Banner;
    void NoteCall();
    double Chance();

    SimAdsProfile profile_;
    MainThreadExecutor& executor_;
    SimAdScreen& screen_;
    SimAdScheduler scheduler_;
    std::mt19937_64 random_;
    int initializeCalls_ = 0;
    double frameNow_ = 0;

    mutable std::mutex recordMutex_;
    RequestConfiguration configuration_;
    std::vector<Request> requests_;
    std::vector<std::thread::id> callerThreads_;
    std::vector<std::shared_ptr<Banner>> banners_; // live views, the newest last
    std::vector<std::shared_ptr<Banner>> bannersMade_;
    std::vector<std::shared_ptr<FullScreenAd>> recent_;
    void Keep(std::shared_ptr<FullScreenAd> ad);
    int rewardedLoads_ = 0, interstitialLoads_ = 0, bannerLoads_ = 0;
};

} // namespace Platform
