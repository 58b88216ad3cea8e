/*
 * Plays an advertising SDK whose outcomes come from the profile and a seeded generator. A load or
 * show settles its outcome during the call and queues the report in scheduler_; BeforeDrain
 * advances the scheduler to the frame's time, and the handlers fire on its thread. Full-screen ads
 * walk through AdState and hand a card to the shared screen, while banners set flags that
 * BeforeDrain copies to the screen's slot. Delays count from frameNow_, so BeforeDrain must run
 * each frame. State that both threads touch is atomic, and recordMutex_ guards the records kept of
 * calls.
 */
#include "platform/sim/SimPrimaryAds.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// The phone SDK's load error codes.
int32_t PrimaryErrorCode(SimLoadErrorKind kind)
{
    // Network and Timeout share code 2, so the game can tell them apart only by the error text.
    switch (kind) {
    case SimLoadErrorKind::Internal: return 0;
    case SimLoadErrorKind::Network: return 2;
    case SimLoadErrorKind::NoFill: return 3;
    case SimLoadErrorKind::Timeout: return 2;
    }
    // Reached only by a value that is none of the enumerators; it reads as no fill.
    return 3;
}

// An object goes from Idle through Loading, Loaded and Showing to Done. A failed load goes from
// Loading to Done, and a refused show from Loaded to Done. Nothing leads back to Idle, so one
// object serves one load and one show.
enum class AdState { Idle, Loading, Loaded, Showing, Done };

// What the frame and the SDK thread share of one full-screen advertisement.
template <class Base>
class SimFullScreenAd final : public Base, public std::enable_shared_from_this<SimFullScreenAd<Base>> {
public:
    // The hooks are lambdas made inside SimPrimaryAds members, which lets this class use that
    // class's private scheduler, counters and generator without being its friend. noteCall is not
    // set here: the creator must set it before handing the object out, since calling an empty
    // std::function throws.
    SimFullScreenAd(SimPrimaryAds& sdk, std::string adUnitId, std::string kind, const SimAdKindProfile& profile,
                    std::function<void(SimFullScreenAd&)> loadHook, std::function<void(SimFullScreenAd&)> showHook)
        : sdk(sdk), adUnitId(std::move(adUnitId)), kind(std::move(kind)), profile(profile), loadHook(std::move(loadHook)),
          showHook(std::move(showHook))
    {
    }
    const std::string& AdUnitId() const override { return adUnitId; }
    bool IsLoaded() const override
    {
        noteCall();
        return state.load() == AdState::Loaded;
    }
    void LoadAd(const AdRequest& request) override
    {
        noteCall();
        // Stored before the hook runs, because the hook copies lastRequest into the request
        // record.
        lastRequest = request;
        loadHook(*this);
    }
    void Show() override
    {
        noteCall();
        showHook(*this);
    }
    void Destroy() override
    {
        noteCall();
        // Only a mark: queued reports still run, see it and stay silent. The object itself lives
        // until the last shared_ptr to it is gone.
        destroyed = true;
    }

    SimPrimaryAds& sdk;
    std::string adUnitId, kind;
    SimAdKindProfile profile;
    std::function<void(SimFullScreenAd&)> loadHook, showHook;
    std::function<void()> noteCall;
    AdRequest lastRequest;
    // Written from the frame's calls and from scheduled reports, hence atomic; so is destroyed.
    std::atomic<AdState> state{AdState::Idle};
    std::atomic<bool> destroyed{false};
};

using SimRewarded = SimFullScreenAd<RewardedAd>;
using SimInterstitial = SimFullScreenAd<InterstitialAd>;

} // namespace

// A banner has no AdState, so it may be loaded again and again, and each load gets its own report.
// A later load that fails leaves loaded true, and the view stays visible.
class SimPrimaryAds::Banner final : public BannerView, public std::enable_shared_from_this<Banner> {
public:
    Banner(SimPrimaryAds& sdk, std::string adUnitId, AdSize size, AdPosition position)
        : sdk(sdk), adUnitId(std::move(adUnitId)), size(size), position(position)
    {
    }
    void LoadAd(const AdRequest& request) override
    {
        // Must stay outside the lock below: NoteCall takes recordMutex_ itself, and a std::mutex
        // cannot be locked twice by one thread.
        sdk.NoteCall();
        {
            std::lock_guard lock(sdk.recordMutex_);
            sdk.requests_.push_back({"banner", adUnitId, request});
        }
        const SimAdKindProfile& p = sdk.profile_.primary.banner;
        bool fills = sdk.NextLoadFills(p, sdk.bannerLoads_);
        // Held by the queued report, so the view outlives a game that lets go of it before the
        // report is due.
        auto self = shared_from_this();
        std::string error = p.loadError;
        int32_t code = PrimaryErrorCode(p.loadErrorKind);
        sdk.scheduler_.At(sdk.frameNow_ + p.loadDelay, [self, fills, error, code] {
            if (self->destroyed) return;
            if (fills) {
                // Set before the handler is called. The screen's slot follows at the next
                // BeforeDrain, which NextDue asks for at once.
                self->loaded = true;
                if (self->OnAdLoaded) self->OnAdLoaded(*self);
            } else if (self->OnAdFailedToLoad) {
                self->OnAdFailedToLoad(*self, {code, error});
            }
        });
    }
    void Show() override
    {
        sdk.NoteCall();
        hidden = false;
    }
    void Hide() override
    {
        sdk.NoteCall();
        hidden = true;
    }
    void Destroy() override
    {
        sdk.NoteCall();
        destroyed = true;
    }
    AdSize Size() const override { return size; }

    SimPrimaryAds& sdk;
    std::string adUnitId;
    AdSize size;
    AdPosition position;
    std::atomic<bool> loaded{false};
    std::atomic<bool> destroyed{false};
    bool hidden = false; // frame thread
};

// The generator is seeded from the profile, so the same profile with the same order of loads and
// shows gives the same outcomes.
SimPrimaryAds::SimPrimaryAds(const SimAdsProfile& profile, MainThreadExecutor& executor, SimAdScreen& screen)
    : profile_(profile), executor_(executor), screen_(screen), random_(profile.seed)
{
    callerThreads_.reserve(4);
}

SimPrimaryAds::~SimPrimaryAds() = default;

void SimPrimaryAds::NoteCall()
{
    std::lock_guard lock(recordMutex_);
    auto id = std::this_thread::get_id();
    // Each thread is recorded once, in the order of first calls, however often it calls.
    if (std::find(callerThreads_.begin(), callerThreads_.end(), id) == callerThreads_.end()) callerThreads_.push_back(id);
}

// The result is at least 0 and below 1, so a "less than" test against 1 always passes and against
// 0 never does. Each call moves the generator on, so an added or dropped draw changes the outcomes
// after it.
double SimPrimaryAds::Chance()
{
    // 53 random bits: the same number on every standard library, unlike its distributions.
    return double(random_() >> 11) * 0x1.0p-53;
}

void SimPrimaryAds::Keep(std::shared_ptr<FullScreenAd> ad)
{
    // A ninth object pushes out the oldest. This drops only the reference held here; the game or a
    // queued report may still hold the object.
    if (recent_.size() == 8) recent_.erase(recent_.begin());
    recent_.push_back(std::move(ad));
}

bool SimPrimaryAds::NextLoadFills(const SimAdKindProfile& kind, int& loadsSoFar)
{
    // The chance is drawn for every load, so that failing first loads do not shift the rest.
    bool fills = Chance() < kind.fill;
    // The counter stands on the left of && so that every load is counted. With failFirst 2, the
    // loads counted 0 and 1 fail whatever was drawn, and from the third on the draw decides.
    return loadsSoFar++ >= kind.failFirst && fills;
}

void SimPrimaryAds::SetRequestConfiguration(const RequestConfiguration& configuration)
{
    NoteCall();
    std::lock_guard lock(recordMutex_);
    configuration_ = configuration;
}

void SimPrimaryAds::Initialize(std::function<void(const InitializationStatus&)> onComplete)
{
    NoteCall();
    ++initializeCalls_;
    // The call is already counted, but onComplete is dropped without being called.
    if (!profile_.primary.initDelay) return; // this phone's SDK never comes up
    InitializationStatus status;
    for (const SimAdapterProfile& a : profile_.primary.adapters)
        status.adapterStatusMap[a.name] = {a.ready ? AdapterState::Ready : AdapterState::NotReady, a.description, a.latency};
    scheduler_.At(frameNow_ + *profile_.primary.initDelay,
                  [onComplete = std::move(onComplete), status = std::move(status)] { onComplete(status); });
}

MainThreadExecutor& SimPrimaryAds::MainThread()
{
    NoteCall();
    return executor_;
}

namespace {

template <class Ad>
void Load(SimPrimaryAds& sdk, SimAdScheduler& scheduler, double now, bool fills, Ad& ad)
{
    // The state leaves Idle once, so a load after Loaded or Done is ignored as well. The hook has
    // by then recorded the request, counted the load and drawn its chance.
    AdState expected = AdState::Idle;
    // A second load of one object is ignored, as phone SDKs do while one is under way.
    if (!ad.state.compare_exchange_strong(expected, AdState::Loading)) return;
    auto self = ad.shared_from_this();
    scheduler.At(now + ad.profile.loadDelay, [self, fills] {
        if (self->destroyed) return;
        if (fills) {
            // Set before the handler is called, so that IsLoaded is already true inside it.
            self->state = AdState::Loaded;
            if (self->OnAdLoaded) self->OnAdLoaded(*self);
        } else {
            self->state = AdState::Done;
            if (self->OnAdFailedToLoad) self->OnAdFailedToLoad(*self, {PrimaryErrorCode(self->profile.loadErrorKind), self->profile.loadError});
        }
    });
    (void)sdk;
}

// Checks readiness, then the shared screen, then the drawn chance, and the first failure found is
// the one reported. The caller draws the chance before the checks, so a refused show uses up a
// draw too.
template <class Ad>
void Show(SimAdScheduler& scheduler, SimAdScreen& screen, const std::string& network, double now, double chance, Ad& ad,
          bool rewarded)
{
    auto self = ad.shared_from_this();
    std::string failure;
    if (ad.state.load() != AdState::Loaded) failure = "The ad is not ready to be shown.";
    else if (screen.IsShowing()) failure = "An ad is already showing.";
    else if (chance < ad.profile.showFailure) failure = ad.profile.showError;
    if (!failure.empty()) {
        // A loaded ad is used up by a refused show, even when the reason is another ad on the
        // screen. An ad in any other state keeps it, so one still loading can finish and be shown
        // later.
        if (ad.state.load() == AdState::Loaded) ad.state = AdState::Done;
        // Queued even though it is due now, so that the handler runs on the scheduler's thread and
        // not inside the game's own call to Show.
        scheduler.At(now, [self, failure] {
            if (!self->destroyed && self->OnAdFailedToShow) self->OnAdFailedToShow(*self, {1, failure});
        });
        return;
    }
    ad.state = AdState::Showing;
    scheduler.At(now, [self] {
        if (!self->destroyed && self->OnAdOpening) self->OnAdOpening(*self);
    });
    SimAdCard card;
    card.network = network;
    card.kind = rewarded ? "Rewarded" : "Interstitial";
    card.rewarded = rewarded;
    card.length = ad.profile.length;
    SimAdScheduler* s = &scheduler;
    // The card's callback keeps the ad alive while the card is open. It holds the scheduler by
    // plain pointer, so the scheduler must outlive the card.
    card.onClose = [self, s, rewarded](double watched, bool) {
        self->state = AdState::Done;
        // Read anew at closing; the outer now is the time of the show, which has passed by the
        // length of the viewing.
        double now = s->Now();
        // The full length must be watched: with a length of 30, 29.9 earns nothing and 30 earns
        // the reward.
        bool earned = rewarded && watched >= self->profile.length;
        s->At(now, [self, earned] {
            if (self->destroyed) return;
            // With a plain if, the interstitial type would need an OnUserEarnedReward member too
            // for this to compile.
            if constexpr (std::is_base_of_v<RewardedAd, Ad>) {
                // The reward is reported before the close, within one scheduled call, so a close
                // handler can rely on the reward having been told.
                if (earned && self->OnUserEarnedReward) self->OnUserEarnedReward(*self, {"coins", 1});
            } else {
                (void)earned; // an interstitial pays nothing
            }
            if (self->OnAdClosed) self->OnAdClosed(*self);
        });
    };
    screen.Show(std::move(card), now);
}

} // namespace

std::shared_ptr<RewardedAd> SimPrimaryAds::CreateRewardedAd(const std::string& adUnitId)
{
    NoteCall();
    auto ad = std::make_shared<SimRewarded>(
        *this, adUnitId, "rewarded", profile_.primary.rewarded,
        [this](SimRewarded& a) {
            {
                std::lock_guard lock(recordMutex_);
                requests_.push_back({"rewarded", a.adUnitId, a.lastRequest});
            }
            // rewardedLoads_ is shared by all rewarded objects, so failFirst counts loads of the
            // kind, not of one object.
            Load(*this, scheduler_, frameNow_, NextLoadFills(a.profile, rewardedLoads_), a);
        },
        [this](SimRewarded& a) { Platform::Show(scheduler_, screen_, profile_.primary.name, frameNow_, Chance(), a, true); });
    ad->noteCall = [this] { NoteCall(); };
    Keep(ad);
    return ad;
}

std::shared_ptr<InterstitialAd> SimPrimaryAds::CreateInterstitialAd(const std::string& adUnitId)
{
    NoteCall();
    auto ad = std::make_shared<SimInterstitial>(
        *this, adUnitId, "interstitial", profile_.primary.interstitial,
        [this](SimInterstitial& a) {
            {
                std::lock_guard lock(recordMutex_);
                requests_.push_back({"interstitial", a.adUnitId, a.lastRequest});
            }
            // Interstitials count their loads apart from rewarded ads and banners, but all kinds
            // draw from the one generator.
            Load(*this, scheduler_, frameNow_, NextLoadFills(a.profile, interstitialLoads_), a);
        },
        [this](SimInterstitial& a) { Platform::Show(scheduler_, screen_, profile_.primary.name, frameNow_, Chance(), a, false); });
    ad->noteCall = [this] { NoteCall(); };
    Keep(ad);
    return ad;
}

std::shared_ptr<BannerView> SimPrimaryAds::CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position)
{
    NoteCall();
    auto banner = std::make_shared<Banner>(*this, adUnitId, size, position);
    // banners_ loses destroyed views at the next BeforeDrain, while bannersMade_ keeps them for
    // BannerViews.
    banners_.push_back(banner);
    bannersMade_.push_back(banner);
    return banner;
}

AdSize SimPrimaryAds::CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int32_t width)
{
    NoteCall();
    // Phones give an anchored banner about a sixth of its width, from 50 dp to 90 dp, and
    // never more than a seventh of the screen's height.
    // The full width is the safe area's, where the banner goes.
    double density = SimAdScreen::Density(screen.width, screen.height);
    double screenHeightDp = screen.height / density;
    // AdSize::FullWidth stands for the whole safe area. It is turned into whole dp, rounded down
    // so that the banner does not exceed that width.
    if (width == AdSize::FullWidth) width = int32_t(std::floor(screen.safeArea.width / density));
    double h = std::clamp(std::round(width / 6.4), 50.0, 90.0);
    // A width of 400 gives 62.5, rounded to 63. A width of 800 on a screen 360 dp high is first
    // held to 90, then to 51, a seventh of the height. The outer max keeps 50 even where a seventh
    // is less.
    h = std::max(50.0, std::min(h, std::floor(screenHeightDp / 7)));
    return {width, int32_t(h)};
}

// The time and screen are taken first, as handlers and later calls depend on them. The slot is
// filled before the scheduler advances, so a banner whose load completes in this call shows a
// frame later.
void SimPrimaryAds::BeforeDrain(World& world)
{
    frameNow_ = world.time.realtimeSinceStartup;
    screen = world.screen;
    // When the newest view is destroyed, the one made before it takes the slot again.
    std::erase_if(banners_, [](const auto& b) { return b->destroyed.load(); });
    SimBanner& slot = screen_.Banner(0);
    // Cleared first, so the slot goes dark when no live view is left.
    slot.visible = false;
    // Of the game's live views, the newest is the one in the banner's place.
    if (!banners_.empty()) {
        const Banner& b = *banners_.back();
        double density = SimAdScreen::Density(screen.width, screen.height);
        slot.network = profile_.primary.name;
        slot.visible = b.loaded.load() && !b.hidden;
        slot.atTop = b.position == AdPosition::Top;
        slot.widthPx = int(std::lround(b.size.width * density));
        slot.heightPx = int(std::lround(b.size.height * density));
    }
    // Everything due by now fires on the stand-in's thread; the game's handlers post to the
    // executor, which drains right after this.
    scheduler_.Advance(frameNow_);
}

FrameDue SimPrimaryAds::NextDue(const World&) const
{
    if (!banners_.empty()) {
        const Banner& b = *banners_.back();
        // A destroyed newest view still has to be removed, and a slot that differs from its view
        // has to be filled again; both need a BeforeDrain, so the frame is due now.
        if (b.destroyed.load() || screen_.Banners()[0].visible != (b.loaded.load() && !b.hidden)) return FrameDue::Now();
    }
    double due = scheduler_.NextDue();
    // A time that is not finite means that no report is waiting, so no frame is asked for.
    return std::isfinite(due) ? FrameDue::AtRealTime(due) : FrameDue::Never();
}

void SimPrimaryAds::ReportLate(const std::shared_ptr<FullScreenAd>& ad, const std::string& event, double delay)
{
    // Unlike the other reports, this one ignores destroyed and leaves the state alone, so it
    // reaches handlers of an ad the game has let go. An unknown event name does nothing.
    scheduler_.At(frameNow_ + delay, [ad, event] {
        if (event == "loaded" && ad->OnAdLoaded) ad->OnAdLoaded(*ad);
        if (event == "failedToLoad" && ad->OnAdFailedToLoad) ad->OnAdFailedToLoad(*ad, {3, "late report"});
        if (event == "closed" && ad->OnAdClosed) ad->OnAdClosed(*ad);
    });
}

bool SimPrimaryAds::IsDestroyed(const FullScreenAd& ad)
{
    if (auto* i = dynamic_cast<const SimInterstitial*>(&ad)) return i->destroyed;
    if (auto* r = dynamic_cast<const SimRewarded*>(&ad)) return r->destroyed;
    return false;
}

std::vector<SimPrimaryAds::BannerRecord> SimPrimaryAds::BannerViews() const
{
    std::vector<BannerRecord> out;
    for (const auto& b : bannersMade_) out.push_back({b->adUnitId, b->size, b->position, !b->destroyed.load()});
    return out;
}

std::vector<SimPrimaryAds::Request> SimPrimaryAds::Requests() const
{
    std::lock_guard lock(recordMutex_);
    // A copy made under the lock, so the caller can walk it while further requests are recorded.
    return requests_;
}

RequestConfiguration SimPrimaryAds::Configuration() const
{
    std::lock_guard lock(recordMutex_);
    return configuration_;
}

std::vector<std::thread::id> SimPrimaryAds::CallerThreads() const
{
    std::lock_guard lock(recordMutex_);
    return callerThreads_;
}

} // namespace Platform
