/*
 * Drives a locked item from the press on its lock icon to the saved unlock. BtnLock remembers the
 * icon and opens the dialog, BtnReward hands the wait to LoadingReward, and UnLockObject is called
 * back to save the unlock and start FFF, which hides the icon after its exit animation.
 * curent_Gameobject links these steps, and index_group and number_doll complete the settings key.
 * SettleBeforeGroupChange has to run while index_group still holds the old group.
 */
#include "unlock/Locking.h"

#include "audio/Sound.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "unlock/LoadingReward.h"

using namespace Platform;


const ClassDescription& Locking::Description()
{
    static const ClassDescription d{ClassBuilder<Locking, Behaviour>("Locking")
                                        .Field("unlock", &Locking::unlock, CanBeEmpty)
                                        .Field("dialogReward", &Locking::dialogReward)
                                        .Field("curent_Gameobject", &Locking::curent_Gameobject, CanBeNull | NotSerialised)
                                        .Field("index_group", &Locking::index_group, NotSerialised)
                                        .Field("cor", &Locking::cor, NotSerialised)
                                        .Field("number_doll", &Locking::number_doll, RunTime)
                                        .Field("itemImage", &Locking::itemImage, CanBeNull)
                                        .Field("audioSource", &Locking::audioSource, CanBeNull)
                                        .Field("audioUnlocked", &Locking::audioUnlocked, CanBeNull)
                                        .Operation("BtnLock", &Locking::BtnLock)
                                        .Operation("BtnNoReward", &Locking::BtnNoReward)
                                        .Operation("BtnReward", &Locking::BtnReward)};
    return d;
}

Locking* Locking::Instance(const World& world)
{
    Ref<Locking>& _Instance = const_cast<World&>(world).Single<Shared>()._Instance;
    // The lookup by name runs while the shared reference is empty, and its result is kept for
    // later calls. Without a Canvas the answer is null.
    if (!_Instance)
        if (SceneObject* canvas = world.Find("Canvas")) _Instance = canvas->GetComponent<Locking>();
    return _Instance.Get();
}

// An icon named "Lock" in group 2 for doll 0 gives "LockGroup2number_doll0". Players' saved
// unlocks are stored under this exact form, so changing it would lock their items again.
std::string Locking::UnlockKey(const std::string& lockIconName, int32_t indexGroup, int32_t numberDoll)
{
    return lockIconName + "Group" + std::to_string(indexGroup) + "number_doll" + std::to_string(numberDoll);
}

int32_t Locking::DollNumber(const World& world) { return world.settings ? world.settings->GetInt("number_doll", 0) : 0; }

namespace {

void SetStarExit(SceneObject* icon, bool value)
{
    if (!icon) return;
    if (auto* animator = icon->GetComponent<Animator>()) animator->SetBool("StarExit", value);
}

void SetButtonEnabled(SceneObject* icon, bool enabled)
{
    if (!icon) return;
    if (auto* button = icon->GetComponent<Button>()) button->SetEnabled(enabled);
}

// The picture on the item button's icon (child 0 of the button the lock icon lies on).
const Image* ItemPictureUnder(const SceneObject* icon)
{
    const SceneObject* button = icon ? icon->GetParent() : nullptr;
    const SceneObject* picture = button ? button->GetChild(0) : nullptr;
    // When the lock icon is itself child 0 there is no item picture, and BtnLock then shows an
    // empty sprite in white.
    return picture && picture != icon ? picture->GetComponent<Image>() : nullptr;
}

} // namespace

void Locking::Start()
{
    if (dialogReward) dialogReward->SetActive(false);
    SettingsStore* settings = GetWorld().settings;
    for (const Ref<SceneObject>& ref : unlock) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        int value = settings ? settings->GetInt(o->GetName(), 0) : 0;
        o->SetActive(value != 1);
    }
}

void Locking::BtnLock(SceneObject* g_o)
{
    if (Image* shown = itemImage.Get()) {
        const Image* picture = ItemPictureUnder(g_o);
        shown->sprite = picture ? picture->sprite : nullptr;
        shown->color = picture ? picture->color : Colour::White();
    }
    if (dialogReward) dialogReward->SetActive(true);
    // Clears what an earlier wait left behind: buttons pressable, bar at zero.
    if (LoadingReward* loading = LoadingReward::Instance(GetWorld())) loading->LoadingOff();
    curent_Gameobject = g_o;
}

void Locking::BtnNoReward()
{
    if (dialogReward) dialogReward->SetActive(false);
}

void Locking::BtnReward()
{
    if (LoadingReward* loading = LoadingReward::Instance(GetWorld())) loading->LoadingON();
}

void Locking::DisableLock() { SetStarExit(curent_Gameobject.Get(), true); }

void Locking::UnLockObject()
{
    SceneObject* icon = curent_Gameobject.Get();
    // Without a current lock icon there is nothing to unlock: a late reward after a group
    // change, say.
    if (!icon) return;
    DisableLock();
    // FFF reads the key parts and the setting only after its wait, so it can be started before the
    // lines below fill them in.
    cor = StartRoutine(FFF(icon));
    number_doll = DollNumber(GetWorld());
    if (SettingsStore* settings = GetWorld().settings) settings->SetInt(UnlockKey(icon->GetName(), index_group, number_doll), 1);
    if (dialogReward) dialogReward->SetActive(false);
    // Keeps the icon from being pressed again during its exit; FFF or SettleBeforeGroupChange
    // turns it back on.
    SetButtonEnabled(icon, false);
    if (audioUnlocked) Tovi::Audio::Sound::Play(audioSource.Get(), audioUnlocked);
}

// Takes the Ref by value so that it lives in the coroutine across the wait and can be checked
// afterwards.
FrameRoutine Locking::FFF(Ref<SceneObject> go)
{
    co_await WaitForSeconds{1.5};
    SceneObject* icon = go.Get();
    SettingsStore* settings = GetWorld().settings;
    // The key is built from the members as they stand on resuming, not as they were at the start.
    // The icon is hidden only if the unlock was really saved, so without a settings store it stays
    // visible.
    if (icon && settings && settings->GetInt(UnlockKey(icon->GetName(), index_group, number_doll), 0) == 1) {
        icon->SetActive(false);
        SetButtonEnabled(icon, true);
    }
}

void Locking::SettleBeforeGroupChange()
{
    if (!curent_Gameobject) return;
    // Resumes the pending hide now, while index_group still matches the key that was saved.
    if (cor.IsSet()) cor.Step();
    SceneObject* icon = curent_Gameobject.Get();
    // The same icon object may serve the next group, so its button and animator flag go back to
    // their resting state.
    SetButtonEnabled(icon, true);
    SetStarExit(icon, false);
    // With no current icon, a reward that arrives after the change makes UnLockObject return early
    // instead of unlocking something in the new group.
    curent_Gameobject = nullptr;
    cor = {};
}
