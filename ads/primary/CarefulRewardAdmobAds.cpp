/*
 * Runs a request, show and reload cycle for one rewarded ad at a time. CorLoop is the only place
 * that assigns rewardedAd; the event handlers just leave a delay in needReloadAfter, and the loop
 * acts on it by dropping the ad, pausing and requesting another. SDK events are posted to the
 * frame thread, where each handler first checks that its sender is still the current ad. Show
 * stores the caller's callback for HandleOnEarnedReward, and isShowing is cleared shortly after
 * the ad closes.
 */
#include "ads/primary/CarefulRewardAdmobAds.h"

#include "ads/primary/AdmobTestPanel.h"
#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/PrimaryAdRequest.h"
#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadExecutor.h"
#include "platform/runtime/World.h"
#include "platform/sdk/PrimaryAdsSdk.h"

using namespace Platform;


const ClassDescription& CarefulRewardAdmobAds::Description()
{
    static const ClassDescription d{ClassBuilder<CarefulRewardAdmobAds, Behaviour>("CarefulRewardAdmobAds")
                                        .StaticField("isShowing", &Shared::isShowing)
                                        .Field("needReloadAfter", &CarefulRewardAdmobAds::needReloadAfter, RunTime)
                                        .Field("rewarded", &CarefulRewardAdmobAds::rewarded, RunTime)
                                        .Field("corLoop", &CarefulRewardAdmobAds::corLoop, RunTime)
                                        .Field("adUnitId", &CarefulRewardAdmobAds::adUnitId, RunTime)
                                        .Field("corWait", &CarefulRewardAdmobAds::corWait, RunTime)};
    return d;
}

CarefulRewardAdmobAds::Shared& CarefulRewardAdmobAds::Of(const World& world) { return const_cast<World&>(world).Single<Shared>(); }

void CarefulRewardAdmobAds::Awake()
{
    Of(GetWorld()).instance = this;
    if (const AppServices* app = GetWorld().app)
        adUnitId = app->deployment.Text("primaryAds", app->platform == RuntimePlatform::IPhonePlayer ? "rewardedIos" : "rewardedAndroid");
    // Started after adUnitId is read, since RequestAd uses the id for each ad it creates.
    corLoop = StartRoutine(CorLoop());
}

bool CarefulRewardAdmobAds::IsCurrent(const FullScreenAd& sender) const
{
    // Compares identity, not content, with the held ad cast to the base type the events carry.
    // While the loop pauses with no ad held, this is false for every sender.
    return rewardedAd && &sender == static_cast<const FullScreenAd*>(rewardedAd.get());
}

bool CarefulRewardAdmobAds::IsReadyToShow() const { return rewardedAd && rewardedAd->IsLoaded(); }

void CarefulRewardAdmobAds::Show(std::function<void()> onRewardAction)
{
    // With nothing loaded the call does nothing: the new callback is discarded unrun, so callers
    // should ask IsReadyToShow first.
    if (!rewardedAd || !rewardedAd->IsLoaded()) return;
    // Callback and flag are set before the ad is shown, so events raised by showing it find both
    // in place. The callback replaces the one from the previous Show.
    onReward = std::move(onRewardAction);
    Of(GetWorld()).isShowing = true;
    rewardedAd->Show();
}

std::shared_ptr<RewardedAd> CarefulRewardAdmobAds::RequestAd()
{
    Log::Info("Requesting Rewarded Ad.");
    PrimaryAdsSdk* sdk = CarefulAdmobIniter::Sdk(GetWorld());
    if (!sdk) return nullptr;
    std::shared_ptr<RewardedAd> ad = sdk->CreateRewardedAd(adUnitId);
    // The SDK reports on its own thread: each event is handed to the frame thread, with the
    // object that raised it kept alive until then, and dropped if this component has gone.
    MainThreadExecutor* frameThread = &sdk->MainThread();
    Ref<CarefulRewardAdmobAds> self(this);
    // The ad owns its handlers, and each holds a copy of post; a strong pointer here would make
    // the ad keep itself alive.
    std::weak_ptr<RewardedAd> weak = ad;
    auto post = [frameThread, self, weak](auto handle) {
        std::shared_ptr<RewardedAd> sender = weak.lock();
        if (!sender) return;
        frameThread->Post(self, [self, sender, handle] { handle(*self.Get(), *sender); });
    };
    ad->OnAdLoaded = [post](FullScreenAd&) { post([](CarefulRewardAdmobAds& c, FullScreenAd& s) { c.HandleOnAdLoaded(s); }); };
    ad->OnAdFailedToLoad = [post](FullScreenAd&, const AdError& e) {
        // The error is copied into the posted work, as the SDK's reference may be gone by the time
        // the frame thread runs it.
        post([e](CarefulRewardAdmobAds& c, FullScreenAd& s) { c.HandleOnAdFailedToLoad(s, e); });
    };
    ad->OnAdOpening = [post](FullScreenAd&) { post([](CarefulRewardAdmobAds& c, FullScreenAd& s) { c.HandleOnAdOpening(s); }); };
    ad->OnAdFailedToShow = [post](FullScreenAd&, const AdError& e) {
        post([e](CarefulRewardAdmobAds& c, FullScreenAd& s) { c.HandleOnAdFailedToShow(s, e); });
    };
    ad->OnAdClosed = [post](FullScreenAd&) { post([](CarefulRewardAdmobAds& c, FullScreenAd& s) { c.HandleOnAdClosed(s); }); };
    ad->OnUserEarnedReward = [post](FullScreenAd&, const Reward& r) {
        post([r](CarefulRewardAdmobAds& c, FullScreenAd& s) { c.HandleOnEarnedReward(s, r); });
    };
    // Last, so that every handler is in place before the first event can come.
    ad->LoadAd(NewPrimaryAdRequest());
    return ad;
}

FrameRoutine CarefulRewardAdmobAds::CorLoop()
{
    WaitUntil initialised([this] { return CarefulAdmobIniter::Of(GetWorld()).state == CarefulAdmobIniter::InitState::Finish; });
    co_await initialised;
    for (;;) {
        // Looked at once a frame, as a wait of a frame would be, without keeping frames coming.
        WaitUntil somethingToDo([this] { return !rewardedAd || needReloadAfter != NoReloadNeeded || CarefulAdmobIniter::Of(GetWorld()).offAdmob; });
        // Three things wake the loop: no ad held, a delay left by a handler, or the fallback
        // having taken over. A loaded ad waiting to be shown leaves it asleep.
        co_await somethingToDo;
        if (!rewardedAd) {
            rewardedAd = RequestAd();
            // Assigned, not appended: each request starts the trace afresh and the handlers add to
            // it, as in "rq, l, o, ".
            AdmobTestPanel::Trace(GetWorld()) = "rq, ";
            // The delay is still set after the pause below. Left at 0.5 from a close, it would
            // make the next pass drop the ad just requested.
            needReloadAfter = NoReloadNeeded;
        } else if (needReloadAfter != NoReloadNeeded) {
            // Dropped before the pause, so IsReadyToShow is false meanwhile and late events of the
            // old ad fail IsCurrent.
            rewardedAd = nullptr;
            co_await WaitForSecondsRealtime{needReloadAfter};
        }
        // If the fallback took over during the pause, the loop ends with no ad held. If it took
        // over while an ad was loaded, that ad stays and can still be shown, but is not replaced.
        if (CarefulAdmobIniter::Of(GetWorld()).offAdmob) co_return;
    }
}

void CarefulRewardAdmobAds::DontShow_Later(float time)
{
    // One timer at a time: a call while one is pending is ignored, and the first keeps its end
    // time.
    if (corWait.IsSet()) return;
    corWait = StartRoutine(CorWait(time, [this] { Of(GetWorld()).isShowing = false; }));
}

FrameRoutine CarefulRewardAdmobAds::CorWait(float time, std::function<void()> onFinish)
{
    co_await WaitForSeconds{time};
    // Without this reset the guard in DontShow_Later would refuse every later call. It comes
    // before onFinish, so the callback sees no timer pending.
    corWait = {};
    if (onFinish) onFinish();
}

void CarefulRewardAdmobAds::HandleOnAdLoaded(FullScreenAd& sender)
{
    if (!IsCurrent(sender)) return;
    // Tells CarefulAdmobIniter's timed wait that the network delivers, which ends it without the
    // fallback.
    CarefulAdmobIniter::Of(GetWorld()).admobAdsWorking = 1;
    Log::Info("Loaded");
    AdmobTestPanel::Trace(GetWorld()) += "l, ";
}

void CarefulRewardAdmobAds::HandleOnAdFailedToLoad(FullScreenAd& sender, const AdError& error)
{
    if (!IsCurrent(sender)) return;
    Log::Info("Failed to load: '" + error.message + "'");
    AdmobTestPanel::Trace(GetWorld()) += "ftl:'" + error.message + "', ";
    // Only the delay is recorded; CorLoop drops this ad on its next look and requests another
    // after 3 s.
    needReloadAfter = DelayAfterFail;
}

void CarefulRewardAdmobAds::HandleOnAdOpening(FullScreenAd& sender)
{
    if (!IsCurrent(sender)) return;
    Log::Info("Opening now");
    AdmobTestPanel::Trace(GetWorld()) += "o, ";
}

void CarefulRewardAdmobAds::HandleOnAdFailedToShow(FullScreenAd& sender, const AdError& error)
{
    if (!IsCurrent(sender)) return;
    Log::Info("Failed to show '" + error.message + "'");
    AdmobTestPanel::Trace(GetWorld()) += "fts:'" + error.message + "', ";
    needReloadAfter = DelayAfterFail;
}

void CarefulRewardAdmobAds::HandleOnAdClosed(FullScreenAd& sender)
{
    if (!IsCurrent(sender)) return;
    Log::Info("Closed");
    AdmobTestPanel::Trace(GetWorld()) += "c, ";
    needReloadAfter = DelayAfterNormal;
    // The flag stays true for 0.2 s of game time after the close. It belongs to the World, so the
    // current instance's timer clears it even if another component raised the event.
    if (CarefulRewardAdmobAds* current = Instance(GetWorld())) current->DontShow_Later(0.2f);
}

void CarefulRewardAdmobAds::HandleOnEarnedReward(FullScreenAd& sender, const Reward&)
{
    if (!IsCurrent(sender)) return;
    Log::Info("Player must earn the reward");
    AdmobTestPanel::Trace(GetWorld()) += "e, ";
    // The Reward value is ignored: what the player gets is up to the callback given to Show. No
    // reload is asked for here; that comes with the close.
    if (onReward) onReward();
    rewarded = true;
}
