/*
 * Makes the doll blink at random intervals and hop when a player's change puts a new item on her.
 * Start launches the endless blink routine, while the outfit event compares the worn items with
 * the last known set and may launch a hop. Both routines shut the eyes through one shared counter,
 * so they can overlap, and only a change between open and shut recolours the lid sprites.
 */
#include "dressup/DollLife.h"

#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Tovi::SlotDecorator {

using namespace Platform;

const ClassDescription& DollLife::Description()
{
    static const ClassDescription d{ClassBuilder<DollLife, CheckedScriptlet>("DollLife")
                                        .Field("dressUp", &DollLife::dressUp)
                                        .Field("animator", &DollLife::animator, CanBeNull)
                                        .Field("hopFlag", &DollLife::hopFlag)
                                        .Field("lidName", &DollLife::lidName)
                                        .Field("skins", &DollLife::skins, CanBeEmpty)
                                        .Field("skinColours", &DollLife::skinColours, CanBeEmpty)
                                        .Field("blinkEveryMinSec", &DollLife::blinkEveryMinSec)
                                        .Field("blinkEveryMaxSec", &DollLife::blinkEveryMaxSec)
                                        .Field("blinkSec", &DollLife::blinkSec)
                                        .Field("hopSec", &DollLife::hopSec)
                                        .Field("lidsClosed", &DollLife::lidsClosed_, RunTime)};
    return d;
}

void DollLife::Start()
{
    // The outfit worn at the start is the baseline, so the first change by the player is compared
    // with it.
    worn_ = Worn();
    StartRoutine(CorBlink());
}

void DollLife::OnEnable()
{
    // Token 0 stands for not subscribed, which keeps a repeated enable from subscribing twice.
    if (dressUp && !outfitToken_) outfitToken_ = dressUp->onOutfitChangedByPlayer.Subscribe([this] { OnOutfitChanged(); });
}

void DollLife::OnDisable()
{
    if (dressUp && outfitToken_) dressUp->onOutfitChangedByPlayer.Unsubscribe(outfitToken_);
    outfitToken_ = 0;
}

FrameRoutine DollLife::CorBlink()
{
    for (;;) {
        // Whole hundredths of a second between the two bounds.
        int spread = int((blinkEveryMaxSec - blinkEveryMinSec) * 100);
        // With the default bounds spread is 350, and a draw of 120 waits 2.5 + 1.2 = 3.7 seconds.
        // The max leaves a valid range when the bounds are equal.
        co_await WaitForSeconds{blinkEveryMinSec + random_.Range(0, std::max(1, spread)) / 100.0};
        CloseLids(true);
        co_await WaitForSeconds{blinkSec};
        CloseLids(false);
    }
}

FrameRoutine DollLife::CorHop()
{
    if (animator) animator->SetBool(hopFlag, true);
    CloseLids(true);
    co_await WaitForSeconds{hopSec};
    if (animator) animator->SetBool(hopFlag, false);
    CloseLids(false);
}

// An item that takes several slots appears once, as the result is a set.
std::set<const EquippableItem*> DollLife::Worn() const
{
    std::set<const EquippableItem*> worn;
    if (dressUp)
        for (size_t s = 0; s < SlotCount; ++s)
            if (const EquippableItem* item = dressUp->WornInSlot(Slot(s))) worn.insert(item);
    return worn;
}

void DollLife::OnOutfitChanged()
{
    std::set<const EquippableItem*> now = Worn();
    bool putOn = false;
    // Only an item missing from the old set counts, so taking something off causes no hop, while
    // swapping one item for another does.
    for (const EquippableItem* item : now) putOn |= !worn_.count(item);
    worn_ = std::move(now);
    if (putOn) StartRoutine(CorHop());
}

void DollLife::CloseLids(bool close)
{
    int before = lidsClosed_;
    // If a blink falls inside a hop the count goes 1, 2, 1, 0, and the lids open only at 0. Each
    // routine must therefore pair its close with one open.
    lidsClosed_ = std::max(0, lidsClosed_ + (close ? 1 : -1));
    if ((before > 0) == (lidsClosed_ > 0) || !dressUp || !dressUp->doll) return;
    // White remains when the worn skin has no entry in skins with a matching colour.
    Colour tint = Colour::White();
    const EquippableItem* skin = dressUp->WornInSlot(Slot::Skin);
    for (size_t i = 0; i < skins.size() && i < skinColours.size(); ++i)
        if (skins[i].Get() == skin) tint = skinColours[i];
    tint.a = lidsClosed_ > 0 ? 1.0f : 0.0f;
    TintLids(*dressUp->doll, tint);
}

void DollLife::TintLids(SceneObject& object, Colour colour)
{
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = *object.GetChild(i);
        // Matches names that begin with lidName, so "Lid" also finds "LidLeft".
        if (child.GetName().rfind(lidName, 0) == 0)
            if (auto* renderer = child.GetComponent<SpriteRenderer>()) renderer->color = colour;
        TintLids(child, colour);
    }
}

} // namespace Tovi::SlotDecorator
