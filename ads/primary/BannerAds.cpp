/*
 * Makes one banner view per World, rebuilds it when the adaptive size changes, and lets other code
 * show or hide it. Awake settles which object is the instance and subscribes to screen changes;
 * Start then waits for CarefulAdmobIniter to reach Finish before CreateBanner runs. A load report
 * is posted to the frame thread and sets admobAdsWorking, which keeps the fallback network from
 * starting. OnDestroy drops the subscription and, for the instance alone, the view.
 */
#include "ads/primary/BannerAds.h"

#include "ads/primary/CarefulAdmobIniter.h"
#include "ads/primary/PrimaryAdRequest.h"
#include "platform/app/AppServices.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadExecutor.h"
#include "platform/runtime/World.h"
#include "platform/sdk/PrimaryAdsSdk.h"
#include "shell/SafeArea.h"

using namespace Platform;


const ClassDescription& BannerAds::Description()
{
    static const ClassDescription d{ClassBuilder<BannerAds, Behaviour>("BannerAds").Field("adUnitId", &BannerAds::adUnitId, NotSerialised)};
    return d;
}

Ref<BannerAds>& BannerAds::InstanceRef(const World& world) { return const_cast<World&>(world).Single<Shared>().instance; }

BannerAds* BannerAds::Instance(const World& world) { return InstanceRef(world).Get(); }

void BannerAds::Awake()
{
    Ref<BannerAds>& instance = InstanceRef(GetWorld());
    if (instance) {
        GetWorld().Destroy(GetSceneObject());
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(GetSceneObject());
    screenToken = SafeArea::OnResolutionOrOrientationChanged(GetWorld()).Subscribe([this] { OnScreenChanged(); });
    if (const AppServices* app = GetWorld().app)
        adUnitId = app->deployment.Text("primaryAds", app->platform == RuntimePlatform::IPhonePlayer ? "bannerIos" : "bannerAndroid");
}

void BannerAds::Start()
{
    // A duplicate rejected in Awake is not the instance, so it never starts a routine that would
    // make a second banner.
    if (Instance(GetWorld()) == this) StartRoutine(WaitForAdmobInit());
}

void BannerAds::OnDestroy()
{
    // Whoever holds the instance now, this copy's subscription goes with it.
    SafeArea::OnResolutionOrOrientationChanged(GetWorld()).Unsubscribe(screenToken);
    Ref<BannerAds>& instance = InstanceRef(GetWorld());
    // A destroyed duplicate stops here and leaves the live instance and its banner alone.
    if (instance.Get() != this) return;
    instance = nullptr;
    if (bannerView) {
        bannerView->Destroy();
        bannerView = nullptr;
    }
}

FrameRoutine BannerAds::WaitForAdmobInit()
{
    // Looked at once a frame from the next one on, as a loop of frame waits would.
    WaitUntil initialised([this] { return CarefulAdmobIniter::Of(GetWorld()).state == CarefulAdmobIniter::InitState::Finish; });
    // Only Finish ends this wait; while the state stays Started no banner is requested.
    co_await initialised;
    CreateBanner();
}

void BannerAds::CreateBanner()
{
    Log::Info("Requesting Banner Ad.");
    if (bannerView) bannerView->Destroy();
    // Cleared before the SDK check, so an early return leaves no pointer to a destroyed view.
    bannerView = nullptr;
    PrimaryAdsSdk* sdk = CarefulAdmobIniter::Sdk(GetWorld());
    if (!sdk) return;
    // For the screen as it is now; a turn or a new size makes the banner again (OnScreenChanged).
    AdSize size = sdk->CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    bannerView = sdk->CreateBannerView(adUnitId, size, AdPosition::Bottom);
    MainThreadExecutor* frameThread = &sdk->MainThread();
    Ref<BannerAds> self(this);
    // The view owns this handler, so a strong pointer in it would keep the view alive through
    // itself.
    std::weak_ptr<BannerView> weak = bannerView;
    bannerView->OnAdLoaded = [frameThread, self, weak](BannerView&) {
        frameThread->Post(self, [self, weak] {
            if (weak.lock() == self->bannerView) self->OnAdLoaded();
        });
    };
    // Loading starts after the handler is set, so no load report can be missed.
    bannerView->LoadAd(NewPrimaryAdRequest());
}

void BannerAds::OnAdLoaded() { CarefulAdmobIniter::Of(GetWorld()).admobAdsWorking = 1; }

void BannerAds::OnScreenChanged()
{
    if (!bannerView) return;
    PrimaryAdsSdk* sdk = CarefulAdmobIniter::Sdk(GetWorld());
    if (!sdk || sdk->CurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth) == bannerView->Size()) return;
    const bool hidden = bannerHidden;
    CreateBanner();
    // CreateBanner leaves bannerHidden alone but makes a fresh view, so the hidden state has to be
    // applied to it again.
    if (hidden && bannerView) bannerView->Hide();
}

void BannerAds::Show(const World& world)
{
    if (BannerAds* self = Instance(world))
        if (self->bannerView) {
            self->bannerView->Show();
            self->bannerHidden = false;
        }
}

void BannerAds::Hide(const World& world)
{
    if (BannerAds* self = Instance(world))
        if (self->bannerView) {
            // The flag changes only along with an existing view; a call made before the banner
            // exists is not remembered.
            self->bannerView->Hide();
            self->bannerHidden = true;
        }
}
