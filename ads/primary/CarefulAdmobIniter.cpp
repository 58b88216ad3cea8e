/*
 * Starts the primary SDK and, alongside it, a timed wait that decides whether the fallback network
 * is needed. InitAndCall moves the World's state from NotStarted to Started, and the SDK's
 * callback, posted to the frame thread, moves it to Finish, which the ad controllers poll for.
 * CorWait watches admobAdsWorking instead, which those controllers set to 1 on a loaded ad.
 * Finished initialisation therefore does not stop the fallback; only an ad that loads in time
 * does.
 */
#include "ads/primary/CarefulAdmobIniter.h"

#include "ads/fallback/OstraAdsIniter.h"
#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadExecutor.h"
#include "platform/runtime/World.h"
#include "platform/sdk/PrimaryAdsSdk.h"

using namespace Platform;


const ClassDescription& CarefulAdmobIniter::Description()
{
    static const ClassDescription d{ClassBuilder<CarefulAdmobIniter, Behaviour>("CarefulAdmobIniter")
                                        .StaticField("offAdmob", &Shared::offAdmob)
                                        .StaticField("admobAdsWorking", &Shared::admobAdsWorking)
                                        .StaticField("state", &Shared::state)
                                        .StaticField("initStartTime", &Shared::initStartTime)
                                        .StaticField("initTime", &Shared::initTime)
                                        .Field("timeWaitAdmob", &CarefulAdmobIniter::timeWaitAdmob, RunTime)
                                        .Field("corWait", &CarefulAdmobIniter::corWait, RunTime)};
    return d;
}

CarefulAdmobIniter::Shared& CarefulAdmobIniter::Of(const World& world) { return const_cast<World&>(world).Single<Shared>(); }

PrimaryAdsSdk* CarefulAdmobIniter::Sdk(const World& world) { return world.app ? world.app->primaryAds : nullptr; }

// No callback is passed: the ad controllers learn of completion by polling the shared state.
void CarefulAdmobIniter::Start() { InitAndCall(nullptr); }

void CarefulAdmobIniter::InitAndCall(std::function<void()> onFinish)
{
    // A second call is refused, and its onFinish is never run.
    if (Of(GetWorld()).state != InitState::NotStarted) {
        Log::Error("init Admob error");
        return;
    }
    Of(GetWorld()).state = InitState::Started;
    Of(GetWorld()).initStartTime = float(GetWorld().time.time);
    if (PrimaryAdsSdk* sdk = Sdk(GetWorld())) {
        RequestConfiguration configuration;
        configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::True;
        // Set before Initialize, so the child-directed tag is in place before the controllers,
        // which wait for Finish, request ads.
        sdk->SetRequestConfiguration(configuration);
        // The SDK calls back on a thread of its own: only hand the work over from there.
        MainThreadExecutor* frameThread = &sdk->MainThread();
        Ref<CarefulAdmobIniter> self(this);
        sdk->Initialize([frameThread, self, onFinish](const InitializationStatus& status) {
            // The status is captured by value because the SDK's reference need not outlive its
            // callback.
            frameThread->Post(self, [self, status, onFinish] { self->CompleteInitialization(status, onFinish); });
        });
    }
    // Started even without an SDK: the state then stays Started, no ad loads, and the fallback
    // takes over when the time is up.
    corWait = StartRoutine(CorWait(timeWaitAdmob, [this] { StartFallback(); }));
}

void CarefulAdmobIniter::CompleteInitialization(const InitializationStatus& status, const std::function<void()>& onFinish)
{
    // A not-ready adapter says little about whether ads will come; the 50 s decide.
    for (const auto& [name, adapter] : status.adapterStatusMap) {
        Log::Info("kpv value = " + name + " Description " + adapter.description + " Latency " +
                  std::to_string(adapter.latency) + " InitializationState " +
                  AdapterStateName(adapter.initializationState));
    }
    // Set before onFinish runs, so the callback already sees Finish.
    Of(GetWorld()).state = InitState::Finish;
    // Started at 1.5 and completed at 4.0 gives 2.5; until then initTime stays -1.
    Of(GetWorld()).initTime = float(GetWorld().time.time) - Of(GetWorld()).initStartTime;
    if (onFinish) onFinish();
}

void CarefulAdmobIniter::StartFallback()
{
    if (OstraAdsIniter* fallback = OstraAdsIniter::inst(GetWorld())) fallback->InitializeAds();
    // Set even when there is no fallback object; CarefulRewardAdmobAds ends its request loop on
    // it.
    Of(GetWorld()).offAdmob = true;
}

FrameRoutine CarefulAdmobIniter::CorWait(float time, std::function<void()> onFinish)
{
    float elapsed = 0;
    enum class Outcome { Waiting, TimedOut, NotInited, Inited } outcome = Outcome::Waiting;
    // One look a frame, the time waited summed frame by frame.
    auto look = [&] {
        // The time limit is tested before the flag. With a limit of 50 and frames of 0.5, look 100
        // brings elapsed to 50 and can still see a loaded ad; look 101 times out whatever the flag
        // says.
        if (!(elapsed < time))
            outcome = Outcome::TimedOut;
        else if (Of(GetWorld()).admobAdsWorking == -1)
            outcome = Outcome::NotInited;
        else if (elapsed += float(GetWorld().time.deltaTime); Of(GetWorld()).admobAdsWorking == 1)
            outcome = Outcome::Inited;
        return outcome != Outcome::Waiting;
    };
    // A window asleep looks again when the time is up; the answer comes as posted work.
    if (!look()) {
        // The first look has already added one frame, so the due time uses what remains: at game
        // time 10 with 0.5 elapsed of 50, that is 59.5.
        WaitUntil decided(look, FrameDue::AtGameTime(GetWorld().time.time + double(time - elapsed)));
        co_await decided;
    }
    // Cases that break go on to onFinish, which starts the fallback; Inited returns before it.
    switch (outcome) {
    case Outcome::TimedOut: Log::Info("Admob init. No Ads. Init OstraAds"); break;
    case Outcome::NotInited: Log::Info("Admob not init. Init OstraAds"); break;
    case Outcome::Inited: Log::Info("Admob init."); co_return;
    case Outcome::Waiting: co_return;
    }
    if (onFinish) onFinish();
}
