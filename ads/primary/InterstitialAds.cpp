#include "ads/primary/InterstitialAds.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/PrimaryAdRequest.h"
#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadExecutor.h"
#include "platform/runtime/World.h"
#include "platform/sdk/PrimaryAdsSdk.h"

using namespace Platform;

const ClassDescription& InterstitialAds::Description()
{
    static const ClassDescription d{ClassBuilder<InterstitialAds, Behaviour>("InterstitialAds")
                                        .StaticField("isShowing", &Shared::isShowing)
                                        .StaticField("minPauseBtwInterstitialsSec", &Shared::minPauseBtwInterstitialsSec, Private)
                                        .StaticField("timestampLastInterstitialShown", &Shared::timestampLastInterstitialShown, Private)
                                        .StaticField("adMobInterstitialID", &Shared::adMobInterstitialID, Private)
                                        .Field("corWait", &InterstitialAds::corWait, RunTime)};
    return d;
}

InterstitialAds::Shared& InterstitialAds::Of(const World& world) { return const_cast<World&>(world).Single<Shared>(); }

void InterstitialAds::Awake()
{
    Shared& shared = Of(GetWorld());
    if (shared.instance) {
        GetWorld().Destroy(GetSceneObject());
        return;
    }
    GetWorld().DontDestroyOnLoad(GetSceneObject());
    shared.instance = this;
    if (const AppServices* app = GetWorld().app) {
        ADMOB_INTERSTITIAL_ID_ANDROID = app->deployment.Text("primaryAds", "interstitialAndroid");
        ADMOB_INTERSTITIAL_ID_IOS = app->deployment.Text("primaryAds", "interstitialIos");
    }
}

void InterstitialAds::Start()
{
    if (Instance(GetWorld()) == this) StartRoutine(WaitForAdmobInit());
}

void InterstitialAds::OnDestroy()
{
    Shared& shared = Of(GetWorld());
    if (shared.instance.Get() != this) return;
    shared.instance = nullptr;
    if (shared.adMobInterstitial) {
        shared.adMobInterstitial->Destroy();
        shared.adMobInterstitial = nullptr;
    }
}

FrameRoutine InterstitialAds::WaitForAdmobInit()
{
    // Looked at once a frame from the next one on, as a loop of frame waits would.
    WaitUntil initialised([this] { return CarefulAdmobIniter::Of(GetWorld()).state == CarefulAdmobIniter::InitState::Finish; });
    co_await initialised;
    // The Android unit on every platform, as the shipped game has it.
    InitInterstitial(ADMOB_INTERSTITIAL_ID_ANDROID);
}

void InterstitialAds::InitInterstitial(const std::string& id)
{
    Of(GetWorld()).adMobInterstitialID = id;
    // A desktop run loads nothing until a screen asks.
    const AppServices* app = GetWorld().app;
    if (app && (app->platform == RuntimePlatform::Android || app->platform == RuntimePlatform::IPhonePlayer)) Preload(GetWorld());
}

void InterstitialAds::Show_NotOften(const World& world)
{
    if (!Instance(world)) return; // no clock to measure the pause by
    Shared& shared = Of(world);
    float now = float(world.time.time);
    if (now - shared.timestampLastInterstitialShown > shared.minPauseBtwInterstitialsSec) {
        Show(world);
        shared.timestampLastInterstitialShown = now;
    }
}

void InterstitialAds::Show(const World& world)
{
    Shared& shared = Of(world);
    if (shared.adMobInterstitial && shared.adMobInterstitial->IsLoaded()) {
        shared.adMobInterstitial->Show();
        shared.isShowing = true;
        return;
    }
    Preload(world);
}

void InterstitialAds::Preload(const World& world)
{
    Shared& shared = Of(world);
    InterstitialAds* self = shared.instance.Get();
    PrimaryAdsSdk* sdk = self ? CarefulAdmobIniter::Sdk(world) : nullptr;
    Log::Info("Preloading AdMob Interstitial");
    if (!sdk) return;
    // An object that never loaded (a silent failure) is let go: the SDK would keep it.
    if (shared.adMobInterstitial) shared.adMobInterstitial->Destroy();
    shared.adMobInterstitial = sdk->CreateInterstitialAd(shared.adMobInterstitialID);
    // The SDK reports on its own thread: each event goes to the frame thread with the object
    // that raised it, and is dropped when the component has gone.
    MainThreadExecutor* frameThread = &sdk->MainThread();
    Ref<InterstitialAds> owner(self);
    std::weak_ptr<InterstitialAd> weak = shared.adMobInterstitial;
    auto post = [frameThread, owner, weak](auto handle) {
        std::shared_ptr<InterstitialAd> sender = weak.lock();
        if (!sender) return;
        frameThread->Post(owner, [owner, sender, handle] {
            // A report of an object that has been replaced is about nothing the game holds.
            if (sender == Of(owner->GetWorld()).adMobInterstitial) handle(*owner.Get(), *sender);
        });
    };
    shared.adMobInterstitial->OnAdClosed = [post](FullScreenAd&) { post([](InterstitialAds& c, FullScreenAd& s) { c.OnClosed(s); }); };
    shared.adMobInterstitial->OnAdLoaded = [post](FullScreenAd&) { post([](InterstitialAds& c, FullScreenAd&) { c.OnLoaded(); }); };
    self->DontShow_Later(0.2f);
    shared.adMobInterstitial->LoadAd(NewPrimaryAdRequest());
}

void InterstitialAds::OnClosed(FullScreenAd&)
{
    Log::Info("AdMob Interstitial OnAdClosed");
    Shared& shared = Of(GetWorld());
    if (shared.adMobInterstitial) {
        shared.adMobInterstitial->Destroy();
        shared.adMobInterstitial = nullptr;
    }
    Preload(GetWorld());
}

void InterstitialAds::OnLoaded() { CarefulAdmobIniter::Of(GetWorld()).admobAdsWorking = 1; }

void InterstitialAds::DontShow_Later(float time)
{
    if (corWait.IsSet()) return;
    corWait = StartRoutine(CorWait(time, [this] { Of(GetWorld()).isShowing = false; }));
}

FrameRoutine InterstitialAds::CorWait(float time, std::function<void()> onFinish)
{
    co_await WaitForSeconds{time};
    if (onFinish) onFinish();
    // Marks the wait as over; until then DontShow_Later starts no other.
    corWait = {};
}

void InterstitialAds::ShowSometimesAfterDelay(const World& world, float delaySecs)
{
    if (InterstitialAds* self = Instance(world)) self->StartRoutine(self->CorShowAfter(delaySecs));
}

FrameRoutine InterstitialAds::CorShowAfter(float delaySecs)
{
    co_await WaitForSeconds{delaySecs};
    Show_NotOften(GetWorld());
}

std::string InterstitialAds::ParsePause(const std::string& value, float& seconds)
{
    // The number as the player's locale writes it, like the rest of the text the game reads.
    const char* begin = value.c_str();
    char* stop = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be taken for this text's.
    errno = 0;
    // After this, spaces behind the number are skipped: "45 " gives 45, while "45s" stops at the s
    // and is refused below for its extra text.
    float parsed = std::strtof(begin, &stop);
    while (*stop == ' ') ++stop;
    if (stop == begin) return "\"" + value + "\" is not a number";
    // Also a NUL inside the text: what follows it was never read.
    if (size_t(stop - begin) != value.size()) return "\"" + value + "\" has more than a number";
    // For example "1e99", which is too large for a float.
    if (errno == ERANGE) return "\"" + value + "\" is out of range";
    // A pause of "nan" would compare false with every time: no interstitial ever again.
    if (std::isnan(parsed)) return "\"" + value + "\" is not a number";
    seconds = parsed;
    return {};
}

void InterstitialAds::SetMinPauseBtwInterstitials(const std::string& value)
{
    float& minPauseBtwInterstitialsSec = Of(GetWorld()).minPauseBtwInterstitialsSec;
    std::string problem = ParsePause(value, minPauseBtwInterstitialsSec);
    if (problem.empty()) return;
    char current[32];
    auto [last, ignored] = std::to_chars(current, current + sizeof current, minPauseBtwInterstitialsSec);
    Log::Warning("Can't parse minPauseBtwInterstitialsSec, using default value " + std::string(current, last) + ". Error: " + problem);
}
