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

Ref<InterstitialAds> InterstitialAds::instance;
bool InterstitialAds::isShowing = false;
std::shared_ptr<InterstitialAd> InterstitialAds::adMobInterstitial;
float InterstitialAds::minPauseBtwInterstitialsSec = 30;
float InterstitialAds::timestampLastInterstitialShown = 0;
std::string InterstitialAds::adMobInterstitialID;

const ClassDescription& InterstitialAds::Description()
{
    static const ClassDescription d{ClassBuilder<InterstitialAds, Behaviour>("InterstitialAds")
                                        .StaticField("isShowing", &InterstitialAds::isShowing)
                                        .StaticField("minPauseBtwInterstitialsSec", &InterstitialAds::minPauseBtwInterstitialsSec, Private)
                                        .StaticField("timestampLastInterstitialShown", &InterstitialAds::timestampLastInterstitialShown, Private)
                                        .StaticField("adMobInterstitialID", &InterstitialAds::adMobInterstitialID, Private)
                                        .Field("corWait", &InterstitialAds::corWait, RunTime)};
    return d;
}

void InterstitialAds::ResetForNewRun()
{
    instance = nullptr;
    isShowing = false;
    adMobInterstitial = nullptr;
    minPauseBtwInterstitialsSec = 30;
    timestampLastInterstitialShown = 0;
    adMobInterstitialID.clear();
}

void InterstitialAds::Awake()
{
    if (instance) {
        GetWorld().Destroy(GetSceneObject());
        return;
    }
    GetWorld().DontDestroyOnLoad(GetSceneObject());
    instance = this;
    if (const AppServices* app = GetWorld().app) {
        ADMOB_INTERSTITIAL_ID_ANDROID = app->deployment.Text("primaryAds", "interstitialAndroid");
        ADMOB_INTERSTITIAL_ID_IOS = app->deployment.Text("primaryAds", "interstitialIos");
    }
}

void InterstitialAds::Start()
{
    if (instance.Get() == this) StartRoutine(WaitForAdmobInit());
}

void InterstitialAds::OnDestroy()
{
    if (instance.Get() != this) return;
    instance = nullptr;
    if (adMobInterstitial) {
        adMobInterstitial->Destroy();
        adMobInterstitial = nullptr;
    }
}

FrameRoutine InterstitialAds::WaitForAdmobInit()
{
    // Looked at once a frame from the next one on, as a loop of frame waits would.
    WaitUntil initialised([] { return CarefulAdmobIniter::state == CarefulAdmobIniter::InitState::Finish; });
    co_await initialised;
    // The Android unit on every platform, as the shipped game has it.
    InitInterstitial(ADMOB_INTERSTITIAL_ID_ANDROID);
}

void InterstitialAds::InitInterstitial(const std::string& id)
{
    adMobInterstitialID = id;
    // A desktop run loads nothing until a screen asks.
    const AppServices* app = GetWorld().app;
    if (app && (app->platform == RuntimePlatform::Android || app->platform == RuntimePlatform::IPhonePlayer)) Preload();
}

void InterstitialAds::Show_NotOften()
{
    InterstitialAds* self = instance.Get();
    if (!self) return; // no clock to measure the pause by
    float now = float(self->GetWorld().time.time);
    if (now - timestampLastInterstitialShown > minPauseBtwInterstitialsSec) {
        Show();
        timestampLastInterstitialShown = now;
    }
}

void InterstitialAds::Show()
{
    if (adMobInterstitial && adMobInterstitial->IsLoaded()) {
        adMobInterstitial->Show();
        isShowing = true;
        return;
    }
    Preload();
}

void InterstitialAds::Preload()
{
    InterstitialAds* self = instance.Get();
    PrimaryAdsSdk* sdk = self ? CarefulAdmobIniter::Sdk(self->GetWorld()) : nullptr;
    Log::Info("Preloading AdMob Interstitial");
    if (!sdk) return;
    // An object that never loaded (a silent failure) is let go: the SDK would keep it.
    if (adMobInterstitial) adMobInterstitial->Destroy();
    adMobInterstitial = sdk->CreateInterstitialAd(adMobInterstitialID);
    // The SDK reports on its own thread: each event goes to the frame thread with the object
    // that raised it, and is dropped when the component has gone.
    MainThreadExecutor* frameThread = &sdk->MainThread();
    Ref<InterstitialAds> owner(self);
    std::weak_ptr<InterstitialAd> weak = adMobInterstitial;
    auto post = [frameThread, owner, weak](auto handle) {
        std::shared_ptr<InterstitialAd> sender = weak.lock();
        if (!sender) return;
        frameThread->Post(owner, [owner, sender, handle] {
            // A report of an object that has been replaced is about nothing the game holds.
            if (sender == adMobInterstitial) handle(*owner.Get(), *sender);
        });
    };
    adMobInterstitial->OnAdClosed = [post](FullScreenAd&) { post([](InterstitialAds& c, FullScreenAd& s) { c.OnClosed(s); }); };
    adMobInterstitial->OnAdLoaded = [post](FullScreenAd&) { post([](InterstitialAds& c, FullScreenAd&) { c.OnLoaded(); }); };
    self->DontShow_Later(0.2f);
    adMobInterstitial->LoadAd(NewPrimaryAdRequest());
}

void InterstitialAds::OnClosed(FullScreenAd&)
{
    Log::Info("AdMob Interstitial OnAdClosed");
    if (adMobInterstitial) {
        adMobInterstitial->Destroy();
        adMobInterstitial = nullptr;
    }
    Preload();
}

void InterstitialAds::OnLoaded() { CarefulAdmobIniter::admobAdsWorking = 1; }

void InterstitialAds::DontShow_Later(float time)
{
    if (corWait.IsSet()) return;
    corWait = StartRoutine(CorWait(time, [] { isShowing = false; }));
}

FrameRoutine InterstitialAds::CorWait(float time, std::function<void()> onFinish)
{
    co_await WaitForSeconds{time};
    if (onFinish) onFinish();
    corWait = {};
}

void InterstitialAds::ShowSometimesAfterDelay(float delaySecs)
{
    if (InterstitialAds* self = instance.Get()) self->StartRoutine(self->CorShowAfter(delaySecs));
}

FrameRoutine InterstitialAds::CorShowAfter(float delaySecs)
{
    co_await WaitForSeconds{delaySecs};
    Show_NotOften();
}

std::string InterstitialAds::ParsePause(const std::string& value, float& seconds)
{
    // The number as the player's locale writes it, like the rest of the text the game reads.
    const char* begin = value.c_str();
    char* stop = nullptr;
    errno = 0;
    float parsed = std::strtof(begin, &stop);
    while (*stop == ' ') ++stop;
    if (stop == begin) return "\"" + value + "\" is not a number";
    // Also a NUL inside the text: what follows it was never read.
    if (size_t(stop - begin) != value.size()) return "\"" + value + "\" has more than a number";
    if (errno == ERANGE) return "\"" + value + "\" is out of range";
    // A pause of "nan" would compare false with every time: no interstitial ever again.
    if (std::isnan(parsed)) return "\"" + value + "\" is not a number";
    seconds = parsed;
    return {};
}

void InterstitialAds::SetMinPauseBtwInterstitials(const std::string& value)
{
    std::string problem = ParsePause(value, minPauseBtwInterstitialsSec);
    if (problem.empty()) return;
    char current[32];
    auto [last, ignored] = std::to_chars(current, current + sizeof current, minPauseBtwInterstitialsSec);
    Log::Warning("Can't parse minPauseBtwInterstitialsSec, using default value " + std::string(current, last) + ". Error: " + problem);
}
