#pragma once
// The primary advertising network's SDK as the game sees it. Like the phone SDK it stands
// for, it reports on a thread of its own: every callback below may arrive off the frame
// thread, and the game hands it over with MainThread() before touching the scene.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Object.h"

namespace Platform {

class MainThreadExecutor;

enum class TagForChildDirectedTreatment { Unspecified, True, False };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

enum class AdapterState { NotReady, Ready };
const char* AdapterStateName(AdapterState state); // "NotReady", "Ready"

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    int32_t latency = 0; // milliseconds
};

struct InitializationStatus {
    // Enumerated in key order.
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct AdError {
    int32_t code = 0;
    std::string message;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// Banner sizes are in density-independent pixels, as on phones.
struct AdSize {
    // As a width: the full width of the screen.
    static constexpr int32_t FullWidth = -1;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(AdSize, AdSize) = default;
};

enum class AdPosition { Top, Bottom };

// A full-screen advertisement. The game sets the handlers before it loads; each handler gets
// the advertisement that raised the event as its sender.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual const std::string& AdUnitId() const = 0;
    virtual bool IsLoaded() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    // Lets the SDK free the advertisement; it reports nothing more.
    virtual void Destroy() = 0;

    std::function<void(FullScreenAd& sender)> OnAdLoaded;
    std::function<void(FullScreenAd& sender, const AdError& error)> OnAdFailedToLoad;
    std::function<void(FullScreenAd& sender)> OnAdOpening;
    std::function<void(FullScreenAd& sender, const AdError& error)> OnAdFailedToShow;
    std::function<void(FullScreenAd& sender)> OnAdClosed;
};

class InterstitialAd : public FullScreenAd {};

class RewardedAd : public FullScreenAd {
public:
    std::function<void(FullScreenAd& sender, const Reward& reward)> OnUserEarnedReward;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual AdSize Size() const = 0;

    std::function<void(BannerView& sender)> OnAdLoaded;
    std::function<void(BannerView& sender, const AdError& error)> OnAdFailedToLoad;
};

class PrimaryAdsSdk {
public:
    virtual ~PrimaryAdsSdk() = default;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // `onComplete` runs once, later, on the SDK's thread.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // Runs posted work on the frame thread during a later frame.
    virtual MainThreadExecutor& MainThread() = 0;

    virtual std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // The anchored adaptive banner size for a width in density-independent pixels, in the
    // current orientation.
    virtual AdSize CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width) = 0;
};

} // namespace Platform
