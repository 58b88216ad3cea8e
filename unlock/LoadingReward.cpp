/*
 * Runs the wait between asking for a reward and getting it. LoadingON locks and greys the dialog's
 * buttons and starts CorWaitForReward, which polls both ad sources and ends the wait by calling
 * LoadingOff and closing the dialog. The unlock itself goes through Locking, either from the ad's
 * callback or directly on timeout. startTime is the base for the elapsed time and the bar, while
 * buttonsGreyed guards the saved button colours.
 */
#include "unlock/LoadingReward.h"

#include "ads/fallback/OstraAdsReward.h"
#include "ads/primary/CarefulRewardAdmobAds.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "unlock/Locking.h"

using namespace Platform;


const ClassDescription& LoadingReward::Description()
{
    static const ClassDescription d{ClassBuilder<LoadingReward, Behaviour>("LoadingReward")
                                        .Field("fillLoading", &LoadingReward::fillLoading)
                                        .Field("btnNo", &LoadingReward::btnNo)
                                        .Field("btnYes", &LoadingReward::btnYes)
                                        .Field("dialog", &LoadingReward::dialog)
                                        .Field("startTime", &LoadingReward::startTime, RunTime)
                                        .Field("corut", &LoadingReward::corut, RunTime)
                                        .Field("buttonsGreyed", &LoadingReward::buttonsGreyed, RunTime)};
    return d;
}

LoadingReward* LoadingReward::Instance(const World& world) { return const_cast<World&>(world).Single<Shared>().instance.Get(); }

void LoadingReward::Awake() { Single<Shared>().instance = this; }

void LoadingReward::SetLoadingAnimation(bool on)
{
    if (SceneObject* d = dialog.Get())
        if (auto* animator = d->GetComponentInChildren<Animator>(true)) animator->SetBool("inDownload", on);
}

void LoadingReward::ShowButtonsWaiting(bool waiting)
{
    // Both directions rely on this guard. A second greying would save the dimmed colour as the
    // resting one (red 1.0 becomes 0.55, then 0.3025), and a restore with nothing greyed would
    // paint the buttons with colours that were not saved from them. Locking::BtnLock calls
    // LoadingOff on each opening, so the second case does come up.
    if (waiting == buttonsGreyed) return;
    buttonsGreyed = waiting;
    for (auto [button, rest] : {std::pair{btnNo.Get(), &restColourNo}, std::pair{btnYes.Get(), &restColourYes}}) {
        Image* image = button ? button->GetComponent<Image>() : nullptr;
        if (!image) continue;
        if (waiting) {
            *rest = image->color;
            // Dark and see-through: the colour drains out of the button on the light window.
            image->color = {rest->r * 0.55f, rest->g * 0.55f, rest->b * 0.6f, rest->a * 0.45f};
        } else {
            image->color = *rest;
        }
    }
}

void LoadingReward::LoadingON()
{
    SetLoadingAnimation(true);
    if (btnNo) btnNo->interactable = false;
    if (btnYes) btnYes->interactable = false;
    ShowButtonsWaiting(true);
    corut = StartRoutine(CorWaitForReward());
}

void LoadingReward::LoadingOff()
{
    SetLoadingAnimation(false);
    if (btnNo) btnNo->interactable = true;
    if (btnYes) btnYes->interactable = true;
    ShowButtonsWaiting(false);
    if (SceneObject* fill = fillLoading.Get())
        if (auto* image = fill->GetComponent<Image>()) image->fillAmount = 0;
}

void LoadingReward::LoadingProgressBar()
{
    if (SceneObject* fill = fillLoading.Get())
        if (auto* image = fill->GetComponent<Image>())
            image->fillAmount = std::min(1.0f, float(GetWorld().time.time - startTime) / 10);
}

namespace {

// Looks Locking up at the moment of the call, so a reward that arrives late applies to whatever
// icon is current by then, or to none.
void UnlockCurrentItem(const World& world)
{
    if (Locking* locking = Locking::Instance(world)) locking->UnLockObject();
}

} // namespace

FrameRoutine LoadingReward::CorWaitForReward()
{
    bool isWork = true;
    startTime = float(GetWorld().time.time);
    // Held as a Ref and fetched again after each wait, because the image may go away while the
    // routine is suspended.
    Ref<Image> loadingBarImage = fillLoading ? fillLoading->GetComponent<Image>() : nullptr;
    co_await WaitForSeconds{1};
    while (isWork) {
        World& world = GetWorld();
        float elapsed = float(world.time.time) - startTime;
        // Full at 10 seconds: 3 seconds elapsed gives 0.3, and min holds a late frame at 1.
        if (Image* bar = loadingBarImage.Get()) bar->fillAmount = std::min(1.0f, elapsed / 10);
        OstraAdsReward* fallback = OstraAdsReward::Inst(world);
        CarefulRewardAdmobAds* primary = CarefulRewardAdmobAds::Instance(GetWorld());
        bool fallbackReady = fallback && fallback->IsReadyToShow();
        bool primaryReady = primary && primary->IsReadyToShow();
        // Tested before the timeout, so an ad that is ready on the last check is still shown
        // instead of the free unlock.
        if (fallbackReady || primaryReady) {
            isWork = false;
            // Restores buttons, colours and bar before the dialog is hidden, so its next opening
            // starts clean.
            LoadingOff();
            if (dialog) dialog->SetActive(false);
            // The reward comes on the frame thread, maybe after this component has gone.
            World* w = &world;
            if (primaryReady) primary->Show([w] { UnlockCurrentItem(*w); });
            else fallback->ShowAd([w] { UnlockCurrentItem(*w); });
            co_return;
        }
        if (elapsed >= 10) {
            UnlockCurrentItem(world);
            isWork = false;
            LoadingOff();
            if (dialog) dialog->SetActive(false);
            co_return;
        }
        co_await WaitForSeconds{1};
    }
}
