/*
 * Simulates the fallback ad network: start-up, loads, full-screen shows and banners, with outcomes
 * drawn from the profile's chances. A call records itself, settles its outcome and puts a report
 * on scheduler_; when that falls due, the report is posted to executor_, which calls the listener.
 * BeforeDrain drives this by setting frameNow_, the base for due times, and advancing the
 * scheduler. A unit has to be loaded after start-up before it can be shown, and showing uses it
 * up.
 */
#include "platform/sim/SimFallbackAds.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Platform {

// The profile is copied, but the executor and screen are references and must outlive this object.
// The xor gives a different sequence from a generator seeded with the bare profile seed.
SimFallbackAds::SimFallbackAds(const SimAdsProfile& profile, MainThreadExecutor& executor, SimAdScreen& screen)
    : profile_(profile), executor_(executor), screen_(screen), random_(profile.seed ^ 0x5eedfa11bac4ULL)
{
}

SimFallbackAds::~SimFallbackAds() = default;

// Keeps each calling thread once, however often it calls. The lock lets calls come from several
// threads while CallerThreads copies the list.
void SimFallbackAds::NoteCall()
{
    std::lock_guard lock(recordMutex_);
    auto id = std::this_thread::get_id();
    if (std::find(callerThreads_.begin(), callerThreads_.end(), id) == callerThreads_.end()) callerThreads_.push_back(id);
}

std::vector<std::thread::id> SimFallbackAds::CallerThreads() const
{
    std::lock_guard lock(recordMutex_);
    return callerThreads_;
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them to 0 up to but not
// including 1. So `Chance() < 1` always holds and `Chance() < 0` never does. A standard
// distribution could give other numbers with another library.
double SimFallbackAds::Chance() { return double(random_() >> 11) * 0x1.0p-53; }

bool SimFallbackAds::IsRewarded(const std::string& adUnitId) const
{
    std::string lower(adUnitId);
    // tolower needs a value in the unsigned char range, and a plain char may be negative.
    // "Rewarded_A" becomes "rewarded_a" and matches.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("rewarded") != std::string::npos;
}

// Covers full-screen ads; the banner methods read their own profile directly.
const SimAdKindProfile& SimFallbackAds::KindProfile(const std::string& adUnitId) const
{
    return IsRewarded(adUnitId) ? profile_.fallback.rewarded : profile_.fallback.interstitial;
}

void SimFallbackAds::Deliver(const void* listener, Ref<Object> owner, std::function<void()> work)
{
    (void)listener;
    // A listener that is no component gives an unset owner through OwnerOf. Its report is posted
    // without one, so it is still called.
    bool hasOwner = !owner.IsUnset();
    scheduler_.At(frameNow_, [this, owner, hasOwner, work = std::move(work)] {
        if (hasOwner) executor_.Post(owner, work);
        else executor_.Post(work);
    });
}

void SimFallbackAds::Initialize(const std::string& gameId, bool testMode, FallbackInitializationListener* listener)
{
    NoteCall();
    starts_.push_back({gameId, testMode});
    // Without a delay the start is recorded but nothing is scheduled: no report comes and
    // initialized_ stays false.
    if (!profile_.fallback.initDelay) return;
    double due = frameNow_ + *profile_.fallback.initDelay;
    Ref<Object> owner = OwnerOf(listener);
    bool hasOwner = !owner.IsUnset();
    std::string error = profile_.fallback.initError;
    auto report = [this, listener, error] {
        if (error.empty()) {
            initialized_ = true;
            if (listener) listener->OnFallbackInitComplete();
        } else if (listener) {
            listener->OnFallbackInitFailed(FallbackInitializationError::InternalError, error);
        }
    };
    // With initError set, initialized_ stays false and later loads are answered with
    // InitializeFailed.
    scheduler_.At(due, [this, owner, hasOwner, report, error] {
        // The SDK is up whether or not its listener is still there to hear it.
        if (error.empty()) executor_.Post([this] { initialized_ = true; });
        if (hasOwner) executor_.Post(owner, report);
        else executor_.Post(report);
    });
}

bool SimFallbackAds::IsInitialized() const
{
    // The record of calling threads is not mutable, so this const method casts to add to it.
    const_cast<SimFallbackAds*>(this)->NoteCall();
    return initialized_;
}

void SimFallbackAds::Load(const std::string& adUnitId, FallbackLoadListener* listener)
{
    NoteCall();
    loads_.push_back(adUnitId);
    Ref<Object> owner = OwnerOf(listener);
    bool hasOwner = !owner.IsUnset();
    // Answered before the counters and the draw, so an early load uses up neither a failFirst turn
    // nor a random number.
    if (!initialized_) {
        Deliver(listener, owner, [listener, adUnitId] {
            if (listener) listener->OnFallbackAdFailedToLoad(adUnitId, FallbackLoadError::InitializeFailed, "The SDK is not initialized.");
        });
        return;
    }
    const SimAdKindProfile& p = KindProfile(adUnitId);
    int& loads = IsRewarded(adUnitId) ? rewardedLoads_ : interstitialLoads_;
    // The outcome is settled now, not when the delay ends. The draw comes first, so failFirst does
    // not shift the random sequence. With failFirst 2, the counter reads 0 and 1 for two failed
    // loads, and the third is left to the draw. Units of the same kind share a counter.
    bool fills = Chance() < p.fill;
    fills = loads++ >= p.failFirst && fills;
    std::string error = p.loadError;
    // The fallback reports both Network and Internal as InternalError.
    FallbackLoadError kind = p.loadErrorKind == SimLoadErrorKind::NoFill    ? FallbackLoadError::NoFill
                             : p.loadErrorKind == SimLoadErrorKind::Timeout ? FallbackLoadError::Timeout
                                                                            : FallbackLoadError::InternalError;
    scheduler_.At(frameNow_ + p.loadDelay, [this, owner, hasOwner, listener, adUnitId, fills, error, kind] {
        // Posted without an owner, so the unit counts as loaded even when the listener's component
        // has gone.
        if (fills) executor_.Post([this, adUnitId] { loadedUnits_.insert(adUnitId); });
        auto report = [listener, adUnitId, fills, error, kind] {
            if (!listener) return;
            if (fills) listener->OnFallbackAdLoaded(adUnitId);
            else listener->OnFallbackAdFailedToLoad(adUnitId, kind, error);
        };
        if (hasOwner) executor_.Post(owner, report);
        else executor_.Post(report);
    });
}

void SimFallbackAds::Show(const std::string& adUnitId, FallbackShowListener* listener)
{
    NoteCall();
    shows_.push_back(adUnitId);
    Ref<Object> owner = OwnerOf(listener);
    const SimAdKindProfile& p = KindProfile(adUnitId);
    FallbackShowError error = FallbackShowError::Unknown;
    std::string message;
    // The order decides which error is reported, and the draw happens only if the first three
    // tests pass. A refusal because another ad is showing keeps the unit loaded; a failed draw
    // uses it up.
    if (!initialized_) {
        error = FallbackShowError::NotInitialized;
        message = "The SDK is not initialized.";
    } else if (!loadedUnits_.count(adUnitId)) {
        error = FallbackShowError::NotReady;
        message = "Placement " + adUnitId + " is not ready.";
    } else if (screen_.IsShowing()) {
        error = FallbackShowError::AlreadyShowing;
        message = "An ad is already showing.";
    } else if (Chance() < p.showFailure) {
        error = FallbackShowError::VideoPlayerError;
        message = p.showError;
        loadedUnits_.erase(adUnitId);
    }
    if (!message.empty()) {
        Deliver(listener, owner, [listener, adUnitId, error, message] {
            if (listener) listener->OnFallbackAdShowFailure(adUnitId, error, message);
        });
        return;
    }
    // One load serves one show, so the unit must be loaded again before the next.
    loadedUnits_.erase(adUnitId);
    Deliver(listener, owner, [listener, adUnitId] {
        if (listener) listener->OnFallbackAdShowStart(adUnitId);
    });
    SimAdCard card;
    card.network = profile_.fallback.name;
    card.rewarded = IsRewarded(adUnitId);
    card.kind = card.rewarded ? "Rewarded" : "Interstitial";
    card.length = p.length;
    double length = p.length;
    card.onClose = [this, listener, owner, adUnitId, length](double watched, bool skipped) {
        // Time watched counts before the skip. With length 5, closing at 5 is Completed; at 2 it
        // is Skipped if skipped, else Unknown.
        FallbackShowCompletionState state = watched >= length ? FallbackShowCompletionState::Completed
                                            : skipped         ? FallbackShowCompletionState::Skipped
                                                              : FallbackShowCompletionState::Unknown;
        Deliver(listener, owner, [listener, adUnitId, state] {
            if (listener) listener->OnFallbackAdShowComplete(adUnitId, state);
        });
    };
    screen_.Show(std::move(card), frameNow_);
}

// Skips NoteCall and shows_, so it does not appear as a call by the game, and it leaves loaded
// units and the screen alone.
void SimFallbackAds::ReportLateCompletion(const std::string& adUnitId, FallbackShowCompletionState state,
                                          FallbackShowListener* listener, double delay)
{
    Ref<Object> owner = OwnerOf(listener);
    bool hasOwner = !owner.IsUnset();
    scheduler_.At(frameNow_ + delay, [this, owner, hasOwner, listener, adUnitId, state] {
        auto report = [listener, adUnitId, state] { listener->OnFallbackAdShowComplete(adUnitId, state); };
        if (hasOwner) executor_.Post(owner, report);
        else executor_.Post(report);
    });
}

void SimFallbackAds::BannerSetPosition(FallbackBannerPosition position)
{
    NoteCall();
    bannerPosition_ = position;
}

void SimFallbackAds::BannerLoad(const std::string& adUnitId, FallbackBannerLoadOptions options)
{
    NoteCall();
    loads_.push_back(adUnitId);
    const SimAdKindProfile& p = profile_.fallback.banner;
    // Before start-up no number is drawn and the error goes out without delay, but the attempt
    // still counts towards failFirst.
    bool fills = initialized_ && Chance() < p.fill;
    fills = bannerLoads_++ >= p.failFirst && fills;
    std::string error = initialized_ ? p.loadError : "The SDK is not initialized.";
    scheduler_.At(frameNow_ + (initialized_ ? p.loadDelay : 0), [this, options = std::move(options), fills, error] {
        executor_.Post([this, options, fills, error] {
            if (fills) {
                bannerLoaded_ = true;
                if (options.loadCallback) options.loadCallback();
            } else if (options.errorCallback) {
                options.errorCallback(error);
            }
        });
    });
}

void SimFallbackAds::BannerShow(const std::string& adUnitId, FallbackBannerOptions options)
{
    NoteCall();
    shows_.push_back(adUnitId);
    if (!bannerLoaded_) return; // the phone SDK shows nothing and says nothing
    bannerVisible_ = true;
    // Kept until BannerHide, which takes no options of its own.
    bannerHideCallback_ = options.hideCallback;
    Deliver(nullptr, nullptr, [show = options.showCallback] {
        if (show) show();
    });
}

void SimFallbackAds::BannerHide(bool destroy)
{
    NoteCall();
    ++bannerHides_;
    // Every call is counted, but the hide callback runs only if the banner was visible, so hiding
    // twice reports once. With destroy, the banner needs another BannerLoad before it can show.
    bool was = bannerVisible_;
    bannerVisible_ = false;
    if (destroy) bannerLoaded_ = false;
    if (was)
        Deliver(nullptr, nullptr, [hide = bannerHideCallback_] {
            if (hide) hide();
        });
}

FrameDue SimFallbackAds::NextDue(const World&) const
{
    // The slot is updated in BeforeDrain, so a show or hide needs a frame at once to reach the
    // screen.
    if (screen_.Banners()[1].visible != bannerVisible_) return FrameDue::Now();
    double due = scheduler_.NextDue();
    return std::isfinite(due) ? FrameDue::AtRealTime(due) : FrameDue::Never();
}

void SimFallbackAds::BeforeDrain(World& world)
{
    // Set first, because due times are measured from it. Advancing comes last, with the new time
    // and the banner slot up to date.
    frameNow_ = world.time.realtimeSinceStartup;
    SimBanner& slot = screen_.Banner(1);
    double density = SimAdScreen::Density(world.screen.width, world.screen.height);
    slot.network = profile_.fallback.name;
    slot.visible = bannerVisible_;
    slot.atTop = bannerPosition_ == FallbackBannerPosition::TopLeft || bannerPosition_ == FallbackBannerPosition::TopCenter ||
                 bannerPosition_ == FallbackBannerPosition::TopRight;
    // The network's standard banner, 320 by 50 dp.
    slot.widthPx = int(320 * density);
    slot.heightPx = int(50 * density);
    scheduler_.Advance(frameNow_);
}

} // namespace Platform
