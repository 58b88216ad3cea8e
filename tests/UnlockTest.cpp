// Locked items on the item panel, the reward dialog and its wait, and the unlock that the
// networks' rewards lead to, on the stand-ins with the frame clock.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/fallback/OstraAdsReward.h"
#include "ads/primary/CarefulRewardAdmobAds.h"
#include "dressup/GameDressUp.h"
#include "platform/replay/Replay.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "unlock/LoadingReward.h"
#include "unlock/Locking.h"

namespace {

using namespace TestSupport;
using Platform::SceneObject;
using Platform::SimAdsProfile;
using Tovi::SlotDecorator::EquippableItem;
using Tovi::SlotDecorator::GameDressUp;

// The key joins the lock icon's object name, the position of its group and a fixed ending.
// Position 2 is what SelectGroup(2) presses, and the list being viewed is not part of the key.
constexpr const char* Tee3InGroup2 = "LockIcon3Group2number_doll0";

// With the fill of all six ad kinds at 0, neither network has anything to show, so a wait in the
// dialog can only end at its time limit.
SimAdsProfile NothingFills()
{
    SimAdsProfile p = QuickProfile();
    for (auto* net : {&p.primary, &p.fallback})
        for (auto* kind : {&net->rewarded, &net->interstitial, &net->banner}) kind->fill = 0;
    return p;
}

// The unlock scene with its players' hands: presses go through the buttons' bindings.
class UnlockGame : public AdsGame {
public:
    // The scene goes in as text and so do the settings, so a test can start from values stored by
    // an earlier game. One frame runs here before a test touches anything.
    explicit UnlockGame(const SimAdsProfile& profile, const std::string& settingsFile = "")
        : AdsGame(profile, UnlockScene().dump(), settingsFile)
    {
        Frames(1);
    }
    GameDressUp& Dress() { return *world().FindObjectOfType<GameDressUp>(); }
    Locking& Lock() { return *Locking::Instance(world()); }
    // The lock icon is found by its place among the children of the item button, index 1.
    // Reordering those children in the scene breaks this and the touch test further down.
    SceneObject& Icon(int item) { return *Dress().btnItems[size_t(item)]->GetChild(1); }
    Platform::Button& IconButton(int item) { return *Icon(item).GetComponent<Platform::Button>(); }
    // The flag is up from the unlock until the icon has left. A group change in between takes it
    // down again.
    bool StarExit(int item) { return Icon(item).GetComponent<Platform::Animator>()->GetBool("StarExit"); }
    SceneObject& Dialog() { return *Lock().dialogReward; }
    LoadingReward& Loading() { return *LoadingReward::Instance(world()); }
    float Fill() { return Loading().fillLoading->GetComponent<Platform::Image>()->fillAmount; }
    // This is also read after the dialog has closed, and the result is used without a null check,
    // so the search has to reach inactive objects too.
    bool LoadingAnimation() { return Dialog().GetComponentInChildren<Platform::Animator>(true)->GetBool("inDownload"); }
    // What the dialog's buttons look like: as authored (opaque white) unless they wait.
    bool ButtonsLookWaiting()
    {
        // The two buttons must have the same colour, and any colour but white must have an alpha
        // below 0.6. These are expectations, so merely asking can fail a test, though an answer is
        // still returned.
        const auto colour = [](Platform::Button* b) { return b->GetComponent<Platform::Image>()->color; };
        const Platform::Colour yes = colour(Loading().btnYes.Get()), no = colour(Loading().btnNo.Get());
        EXPECT_EQ(yes, no);
        if (yes == Platform::Colour::White()) return false;
        EXPECT_LT(yes.a, 0.6f) << "faded, not merely tinted";
        return true;
    }

    // Calls the button component directly instead of sending a touch, so whatever lies over the
    // button plays no part. Tests that care about that use Replay or Touch.
    static void Press(SceneObject& o) { o.GetComponent<Platform::Button>()->Press(); }
    // The position counts within the list being viewed at the moment, so after ViewItemGroupList
    // the same number presses a button of the other list.
    void SelectGroup(int group) { Press(*Dress().ItemGroupButtons()[size_t(group)]); }
    void OpenDialogFor(int item) { Press(Icon(item)); }
    void Confirm() { Press(Loading().btnYes->GetSceneObject()); }
    void Cancel() { Press(Loading().btnNo->GetSceneObject()); }
    // A missing key reads as 0, so this can't tell "never stored" from a stored 0. A test that
    // needs the difference counts the stored values instead.
    int Stored(const std::string& key) { return game().settings().GetInt(key, 0); }
};

TEST(LockedItemsTest, OnAFirstRunOnlyLockedItemsShowTheirLock)
{
    UnlockGame g(QuickProfile());
    g.SelectGroup(2); // Tops: the Purple Tee (3) and the Blue Shirt (4) are locked
    for (int item = 0; item < 6; ++item) {
        SCOPED_TRACE(item);
        EXPECT_EQ(g.Icon(item).GetName(), "LockIcon" + std::to_string(item));
        EXPECT_EQ(g.Icon(item).IsActiveSelf(), item == 3 || item == 4);
        // The buttons stay enabled even under hidden icons. Only a running exit animation disables
        // one.
        EXPECT_TRUE(g.IconButton(item).IsEnabled());
        EXPECT_FALSE(g.StarExit(item));
    }
}

TEST(LockedItemsTest, AnUnlockIsStoredAtOnceAndTheIconLeavesAfterItsAnimation)
{
    std::string settings;
    {
        UnlockGame g(QuickProfile());
        g.SelectGroup(2);
        g.OpenDialogFor(3);
        EXPECT_TRUE(g.Dialog().IsActiveSelf());
        EXPECT_EQ(g.Lock().curent_Gameobject.Get(), &g.Icon(3));
        // Called directly, in place of an ad's reward or the time limit, so that this test depends
        // on no network.
        g.Lock().UnLockObject();
        // The value is in the settings before the animation has run, so leaving the game during
        // the animation would not lose the unlock.
        EXPECT_EQ(g.Stored(Tee3InGroup2), 1);
        EXPECT_FALSE(g.Dialog().IsActiveSelf());
        EXPECT_TRUE(g.Icon(3).IsActiveSelf());
        EXPECT_TRUE(g.StarExit(3));
        // Disabled while the icon leaves, so a second press can't open the dialog for an item that
        // is already unlocked.
        EXPECT_FALSE(g.IconButton(3).IsEnabled());
        // The two waits bracket the animation: the icon is still there after 1.4 s and gone after
        // 1.6 s.
        g.Seconds(1.4);
        EXPECT_TRUE(g.Icon(3).IsActiveSelf());
        g.Seconds(0.2);
        EXPECT_FALSE(g.Icon(3).IsActiveSelf());
        // The same icon serves the other groups as well, so its button must work again once the
        // icon is hidden.
        EXPECT_TRUE(g.IconButton(3).IsEnabled());

        // Keys are positional: item 3 of the group at position 1 is another key...
        g.SelectGroup(1);
        EXPECT_TRUE(g.Icon(3).IsActiveSelf());
        // ...and the group at position 2 of the other list is the same one.
        g.Dress().ViewItemGroupList(1);
        g.SelectGroup(2);
        EXPECT_FALSE(g.Icon(3).IsActiveSelf());
        // Copied out before the block ends, because the game is destroyed there and the next one
        // starts from this text.
        settings = g.SettingsFile();
    }
    UnlockGame restarted(QuickProfile(), settings);
    restarted.SelectGroup(2);
    EXPECT_FALSE(restarted.Icon(3).IsActiveSelf());
    // The neighbouring item is still locked, which shows that the restart restored one unlock and
    // did not simply hide every lock.
    EXPECT_TRUE(restarted.Icon(4).IsActiveSelf());
}

TEST(LockedItemsTest, AGroupChangeSettlesAPendingUnlockAtOnce)
{
    UnlockGame g(QuickProfile());
    g.SelectGroup(2);
    g.OpenDialogFor(3);
    g.Lock().UnLockObject();
    // Well inside the exit animation, which lasts between 1.4 and 1.6 s, so the unlock is still
    // pending when the group changes.
    g.Seconds(0.5);
    SceneObject& icon = g.Icon(3);
    g.SelectGroup(0); // Skin: two items, so button 3 is not used
    EXPECT_FALSE(icon.IsActiveSelf());
    EXPECT_TRUE(icon.GetComponent<Platform::Button>()->IsEnabled());
    EXPECT_FALSE(icon.GetComponent<Platform::Animator>()->GetBool("StarExit"));
    // Both the current icon and the handle of the wait must be cleared. A wait left running would
    // later act on an icon that now belongs to another group.
    EXPECT_FALSE(g.Lock().curent_Gameobject);
    EXPECT_FALSE(g.Lock().cor.IsSet());
    // The new group's buttons show their own states; the old wait does nothing later.
    g.SelectGroup(1);
    EXPECT_TRUE(g.Icon(3).IsActiveSelf());
    // Long enough for the old wait to have run out. Had it survived, it would now hide the lock of
    // item 3 in this group, which was never unlocked.
    g.Seconds(2);
    EXPECT_TRUE(g.Icon(3).IsActiveSelf());
}

TEST(LockedItemsTest, CancellingStoresNothingAndTheIconOpensTheDialogAgain)
{
    UnlockGame g(QuickProfile());
    g.SelectGroup(2);
    g.OpenDialogFor(3);
    g.Cancel();
    EXPECT_FALSE(g.Dialog().IsActiveSelf());
    EXPECT_EQ(g.Stored(Tee3InGroup2), 0);
    // The second opening shows that cancelling left the icon's button enabled and the dialog ready
    // for use.
    g.OpenDialogFor(3);
    EXPECT_TRUE(g.Dialog().IsActiveSelf());
}

TEST(LockedItemsTest, StoredValuesAndExtraLocksAtStartUp)
{
    std::string settings = R"({"format": "dressup-settings", "version": 1, "values": {
        "ExtraLockA": 1, "ExtraLockB": 2, "LockIcon4Group2number_doll0": 2}})";
    UnlockGame g(QuickProfile(), settings);
    // Two rules meet in this test: ExtraLockB stays with the value 2, while the same value on an
    // item's key hides that item's lock.
    EXPECT_FALSE(g.world().Find("ExtraLockA"));
    EXPECT_TRUE(g.world().Find("ExtraLockB")); // only exactly 1 unlocks an extra lock
    g.SelectGroup(2);
    EXPECT_FALSE(g.Icon(4).IsActiveSelf()); // any other value than 0 shows the item unlocked
    EXPECT_TRUE(g.Icon(3).IsActiveSelf());
}

TEST(LockedItemsTest, AnUnlockWithoutACurrentIconDoesNothing)
{
    UnlockGame g(QuickProfile());
    g.SelectGroup(2);
    // Comparing the number of stored values catches a write under any new key, for example one
    // built from an empty icon name, and not just under the key of item 3.
    size_t stored = g.game().settings().Values().size();
    g.Lock().UnLockObject();
    g.Seconds(2);
    EXPECT_EQ(g.game().settings().Values().size(), stored);
    EXPECT_TRUE(g.Icon(3).IsActiveSelf());
}

TEST(RewardWaitTest, WithNothingReadyTheItemUnlocksAfterTenSecondsAsTheBarFills)
{
    UnlockGame g(NothingFills());
    g.SelectGroup(2);
    g.OpenDialogFor(3);
    EXPECT_FALSE(g.ButtonsLookWaiting());
    g.Confirm();
    EXPECT_TRUE(g.LoadingAnimation());
    EXPECT_FALSE(g.Loading().btnYes->interactable);
    EXPECT_FALSE(g.Loading().btnNo->interactable);
    EXPECT_TRUE(g.ButtonsLookWaiting()) << "a child sees that the buttons wait";
    std::vector<float> fills;
    double start = g.Now();
    // The 12 s bound only keeps the loop from running for ever if the unlock fails to come. The
    // expectation after it checks the real time.
    while (g.Stored(Tee3InGroup2) == 0 && g.Now() - start < 12) {
        float before = g.Fill();
        g.Frames(1);
        // Changes to a value above 0 are recorded, so the reset at the end adds no entry. The list
        // should read 0.1, 0.2 and so on up to 0.9.
        if (g.Fill() != before && g.Fill() > 0) fills.push_back(g.Fill());
    }
    // The tolerance is one and a half frames at 60 frames a second, since the unlock can only be
    // noticed on a frame boundary.
    EXPECT_NEAR(g.Now() - start, 10, 1.5 / 60);
    ASSERT_EQ(fills.size(), 9u); // the tenth check unlocks and resets the bar at once
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], 0.1 * double(i + 1), 0.01);
    EXPECT_FALSE(g.Dialog().IsActiveSelf());
    // The bar, the animation and the buttons must all be put back when the wait ends, because the
    // same dialog serves the next item.
    EXPECT_EQ(g.Fill(), 0);
    EXPECT_FALSE(g.LoadingAnimation());
    EXPECT_TRUE(g.Loading().btnYes->interactable);
    EXPECT_FALSE(g.ButtonsLookWaiting());
    EXPECT_FALSE(g.screen().IsShowing());
}

TEST(RewardWaitTest, AnAdReadyBetweenTheFourthAndFifthCheckIsShownAtTheFifth)
{
    SimAdsProfile p = QuickProfile();
    // A load of 4.3 s misses the check at 4 s and is found by the one at 5 s. Checks come once a
    // second, so the ad appears at 5 s and not when it is ready.
    p.primary.rewarded.loadDelay = 4.3;
    UnlockGame g(p);
    g.SelectGroup(2);
    g.OpenDialogFor(3);
    double start = g.Now();
    g.Confirm();
    ASSERT_TRUE(g.RunUntil([&] { return g.screen().IsShowing(); }, 8));
    EXPECT_NEAR(g.Now() - start, 5, 1.5 / 60);
    // The dialog closes and the bar is reset as the ad appears, before any reward has been earned.
    // The unlock comes later, with the reward.
    EXPECT_FALSE(g.Dialog().IsActiveSelf());
    EXPECT_EQ(g.Fill(), 0);
    ASSERT_TRUE(g.RunUntil([&] { return g.Stored(Tee3InGroup2) == 1; }, 5));
    // Opened again, the dialog is at rest, its buttons as they were before the wait.
    g.OpenDialogFor(4);
    EXPECT_EQ(g.Fill(), 0);
    EXPECT_TRUE(g.Loading().btnYes->interactable);
    EXPECT_TRUE(g.Loading().btnNo->interactable);
    EXPECT_FALSE(g.ButtonsLookWaiting());
    EXPECT_FALSE(g.LoadingAnimation());
}

TEST(RewardWaitTest, BothReadyShowsThePrimaryAndKeepsTheFallbacksForLater)
{
    SimAdsProfile p = QuickProfile();
    UnlockGame g(p);
    // The fallback network is started by hand, since left alone it takes over only after 50 s, and
    // this test needs both ads ready at once.
    g.fallback().Initialize("g", true, nullptr);
    g.Seconds(1);
    OstraAdsReward::Inst(g.world())->LoadAd();
    // Both ads must be ready before the dialog opens. Otherwise the first check could find just
    // one of them, and the choice would not be tested.
    ASSERT_TRUE(g.RunUntil([&] {
        return OstraAdsReward::Inst(g.world())->IsReadyToShow() && CarefulRewardAdmobAds::Instance(g.world())->IsReadyToShow();
    }, 3));
    g.SelectGroup(2);
    g.OpenDialogFor(3);
    g.Confirm();
    ASSERT_TRUE(g.RunUntil([&] { return g.screen().IsShowing(); }, 3));
    EXPECT_EQ(g.screen().Card().network, p.primary.name);
    // Still ready, so choosing the primary ad did not use up the fallback's.
    EXPECT_TRUE(OstraAdsReward::Inst(g.world())->IsReadyToShow());
}

TEST(RewardWaitTest, TheDialogTakesEveryTouchWhileItWaits)
{
    UnlockGame g(NothingFills());
    g.SelectGroup(2);
    g.OpenDialogFor(3);
    g.Confirm();
    // A finger on the other lock icon, through the whole input path.
    Platform::Replay replay;
    ASSERT_TRUE(replay.Parse("tap LockIcon4\nwait 2\n", "test"));
    while (!replay.Finished()) {
        // The order matters: BeginFrame opens the input frame, the replay then puts its touches
        // into it, and RunFrame lets the world act on them.
        g.world().input.BeginFrame();
        replay.Apply(g.world());
        ASSERT_EQ(replay.Error(), "");
        g.world().RunFrame();
    }
    // Had the tap got through to the other icon, it would have become the current one, and the
    // wait would then unlock the wrong item.
    EXPECT_EQ(g.Lock().curent_Gameobject.Get(), &g.Icon(3));
    // The wait carries on through the replay, so 11 s more is enough to reach its limit of 10 s.
    ASSERT_TRUE(g.RunUntil([&] { return g.Stored(Tee3InGroup2) == 1; }, 11));
    EXPECT_EQ(g.Stored("LockIcon4Group2number_doll0"), 0);
}

// ---- the shipped scene, touched as a player touches it --------------------------------------

// The one-shots that reach the speakers.
class Speakers : public Platform::AudioDevice {
public:
    void Play(Handle, const Platform::AudioClip&, bool, float) override {}
    // Only the names of one-shots are kept, in the order played. The other calls are ignored, so
    // looping sounds and music can't disturb a comparison.
    void PlayOneShot(Handle, const Platform::AudioClip& clip, float) override { heard.push_back(clip.name); }
    void Stop(Handle) override {}
    void SetPaused(Handle, bool) override {}
    void SetVolume(Handle, float) override {}
    void Release(Handle) override {}
    std::vector<std::string> heard;
};

class ShippedLocksTest : public ::testing::Test {
protected:
    // Declaration order counts here: the log capture exists before the game, and the speakers
    // outlive it because members are destroyed in reverse.
    LogCapture log;
    Speakers speakers;
    TestSupport::Game game;
    GameDressUp* dress = nullptr;
    Locking* locking = nullptr;

    void SetUp() override
    {
        // Set before the scene loads, so sounds played while it starts already go to this device.
        game.world().audio = &speakers;
        game.Load(ReadFile(DressUpApp::ShippedScene()));
        game.Frames(30);
        dress = game.world().FindObjectOfType<GameDressUp>();
        locking = Locking::Instance(game.world());
        // A fatal failure in SetUp keeps the test body from running, so the tests may use both
        // pointers without checking them.
        ASSERT_TRUE(dress && locking);
    }
    // Detaches the device while the game still exists, so nothing done during the game's
    // destruction calls into it.
    void TearDown() override { game.world().audio = nullptr; }
    // Returned as a bare pointer because it is only compared: the dialog must show the very sprite
    // the item gives as its icon.
    const Platform::Sprite* DialogPicture() { return game.Object("Canvas/SafeArea/DialogReward/Window/Prize/ItemImage").GetComponent<Platform::Image>()->sprite.get(); }
    // A finger down at a screen point this frame, up the next.
    void Touch(Platform::Vector2 at)
    {
        Platform::Input& input = game.world().input;
        // A press needs both phases at the same point in separate frames, each with its own
        // BeginFrame and RunFrame. The finger keeps the id 0 throughout.
        input.BeginFrame();
        input.touches = {{0, at, Platform::TouchPhase::Began}};
        game.world().RunFrame();
        input.BeginFrame();
        input.touches = {{0, at, Platform::TouchPhase::Ended}};
        game.world().RunFrame();
    }
    static Platform::Rect ScreenRect(const SceneObject& o) { return o.GetComponent<Platform::RectTransform>()->GetScreenRect(); }
    bool DialogOpen() { return locking->dialogReward->IsActiveSelf(); }
    void CloseDialog() { Touch(Centre(ScreenRect(game.Object("Canvas/SafeArea/DialogReward/Window/BtnNo")))); }
    static Platform::Vector2 Centre(Platform::Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // The centre of the button and its four corners, a pixel inside.
    static std::vector<Platform::Vector2> Spots(Platform::Rect r)
    {
        // A button at x 100 with a width of 50 gives 101 and 149, so the corner touches stay
        // inside it and can't land on a neighbour.
        const float l = r.x + 1, b = r.y + 1, rt = r.x + r.width - 1, t = r.y + r.height - 1;
        return {Centre(r), {l, b}, {rt, b}, {l, t}, {rt, t}};
    }
    // Asks for list 0, 1, 2 and so on until the viewed index no longer follows the request, which
    // marks the end. In each list it counts the leading group buttons that are active and stops at
    // the first inactive one. It changes which list is viewed, so callers must select their own
    // afterwards.
    std::vector<int> GroupCount()
    {
        std::vector<int> counts;
        for (int list = 0;; ++list) {
            dress->ViewItemGroupList(list);
            if (dress->ViewedItemGroupListIndex() != list) return counts;
            counts.push_back(0);
            while (size_t(counts.back()) < dress->ItemGroupButtons().size() && dress->ItemGroupButtons()[size_t(counts.back())]->IsActiveSelf())
                ++counts.back();
        }
    }
    void SelectGroup(int list, int group)
    {
        // The list has to be chosen first, since the group buttons are then filled for it and the
        // position refers to them. The frame at the end lets the panel settle before anyone
        // measures it.
        dress->ViewItemGroupList(list);
        dress->ItemGroupButtons()[size_t(group)]->GetComponent<Platform::Button>()->Press();
        game.Frames(1);
    }
    // Scrolls the item panel until button `item` is wholly in view; its place on screen.
    Platform::Rect ShowItemButton(size_t item)
    {
        auto& scroll = *game.Object("Canvas/SafeArea/ItemPanel/ItemScroll").GetComponent<Platform::ScrollRect>();
        const size_t count = dress->ItemsInSelectedGroup().size();
        // A first guess that spreads the items evenly: item 3 of 7 gives 0.5. A single item takes
        // 0, which avoids dividing by zero.
        float at = count > 1 ? float(item) / float(count - 1) : 0;
        scroll.SetHorizontalNormalizedPosition(at);
        game.Frames(1);
        const Platform::Rect view = scroll.GetViewport()->GetScreenRect();
        for (int tries = 0; tries < 3; ++tries) {
            const Platform::Rect button = ScreenRect(*dress->btnItems[item]);
            // How far the content can travel, in screen pixels. If it is 0 or less, everything
            // already fits and scrolling can't help.
            const float spare = scroll.content->GetScreenRect().width - view.width;
            if (button.x >= view.x && button.x + button.width <= view.x + view.width) return button;
            if (spare <= 0) break;
            // Corrects the guess by the distance between the two centres as a share of that
            // travel. A button 120 pixels right of the middle with 600 to spare moves the position
            // by 0.2, and the clamp keeps it between 0 and 1.
            at = std::clamp(at + (Centre(button).x - Centre(view).x) / spare, 0.0f, 1.0f);
            scroll.SetHorizontalNormalizedPosition(at);
            game.Frames(1);
        }
        // Not fatal: the failure is recorded and the caller still gets a rectangle, so the
        // remaining items are tested too.
        ADD_FAILURE() << "item button " << item << " does not come wholly into view";
        return ScreenRect(*dress->btnItems[item]);
    }
    // Makes sure the item is off before a press that should put it on: an item of a slot that
    // can't be empty goes off when another of its group goes on.
    void TakeOff(EquippableItem* item)
    {
        if (dress->HasItemPrefabEquipped(item)) dress->ToggleItemEquippedState(item);
        // Reached with the item still on only if its slot refuses to be empty. The others are then
        // tried in turn until one has displaced it. Items marked as locked are passed over, and
        // the check on every round stops the toggling once the item is off.
        for (const auto& other : dress->ItemsInSelectedGroup())
            if (dress->HasItemPrefabEquipped(item) && other.Get() != item && !other->locking) dress->ToggleItemEquippedState(other.Get());
        game.Frames(1);
    }
};

TEST_F(ShippedLocksTest, ALockedItemsWholeButtonOpensTheDialogAndAfterTheUnlockPutsItOn)
{
    const std::vector<int> groups = GroupCount();
    ASSERT_EQ(groups.size(), 2u) << "the clothes and the looks";
    // Positions are kept rather than pointers, because the second half selects each group again
    // and looks the item up there. The name only labels failures.
    struct Locked {
        int list, group;
        size_t item;
        std::string name;
    };
    std::vector<Locked> locked;
    // Every press anywhere on a locked item's button opens the dialog for its own lock, and
    // never puts the item on.
    for (int list = 0; list < int(groups.size()); ++list)
        for (int group = 0; group < groups[size_t(list)]; ++group) {
            SelectGroup(list, group);
            const auto items = dress->ItemsInSelectedGroup();
            for (size_t i = 0; i < items.size(); ++i) {
                if (!items[i]->locking) continue;
                locked.push_back({list, group, i, items[i]->GetSceneObject().GetName()});
                SCOPED_TRACE(locked.back().name);
                const Platform::Rect button = ShowItemButton(i);
                for (Platform::Vector2 spot : Spots(button)) {
                    SCOPED_TRACE(testing::Message() << "at " << spot.x << ", " << spot.y << " of " << button.x << ", " << button.y << ", "
                                                    << button.width << " x " << button.height);
                    Touch(spot);
                    EXPECT_TRUE(DialogOpen());
                    EXPECT_EQ(locking->curent_Gameobject.Get(), dress->btnItems[i]->GetChild(1));
                    std::shared_ptr<Platform::Sprite> icon;
                    Platform::Colour tint;
                    items[i]->GetIcon(icon, tint);
                    EXPECT_TRUE(icon && DialogPicture() == icon.get()) << "the dialog shows what it unlocks";
                    EXPECT_FALSE(dress->HasItemPrefabEquipped(items[i].Get()));
                    CloseDialog();
                    // Fatal, because a dialog left open would take the next touches and make every
                    // later check misleading.
                    ASSERT_FALSE(DialogOpen());
                }
            }
        }
    // Guards the loops above, which would pass without checking anything if no item were marked as
    // locked.
    EXPECT_GE(locked.size(), 20u) << "the shipped catalogue offers many locked items";
    EXPECT_TRUE(std::any_of(locked.begin(), locked.end(), [](const Locked& l) { return l.list == 1; })) << "the looks' too";
    EXPECT_TRUE(game.settings().Values().empty()) << "nothing was unlocked";

    // Unlocked as the reward does it, the same presses put the item on. Keys are positional:
    // an item at a place unlocked in the other list is unlocked already.
    for (const Locked& l : locked) {
        SCOPED_TRACE(l.name);
        SelectGroup(l.list, l.group);
        EquippableItem* item = dress->ItemsInSelectedGroup()[l.item].Get();
        SceneObject& icon = *dress->btnItems[l.item]->GetChild(1);
        const Platform::Rect shown = ShowItemButton(l.item); // a button out of view is refreshed as it comes in
        // Hidden already when the same place in the other list was unlocked earlier in this loop.
        // There is then no dialog to open and no chime to expect.
        if (icon.IsActiveSelf()) {
            Touch(Centre(shown));
            ASSERT_TRUE(DialogOpen());
            // Cleared after the touch, so the sounds of opening the dialog are not counted and the
            // unlock must play exactly one.
            speakers.heard.clear();
            locking->UnLockObject();
            EXPECT_EQ(speakers.heard, std::vector<std::string>{"sfx_chime"}) << "the unlock is heard";
            // At 60 frames a second this is about 1.58 s, just past the end of the exit animation.
            game.Frames(95); // the lock's way out
            EXPECT_FALSE(icon.IsActiveSelf());
        }
        const Platform::Rect button = ShowItemButton(l.item);
        for (Platform::Vector2 spot : Spots(button)) {
            SCOPED_TRACE(testing::Message() << "at " << spot.x << ", " << spot.y);
            // A press toggles the item, so it has to be off before each spot. Otherwise every
            // second touch would take it off again.
            TakeOff(item);
            ASSERT_FALSE(dress->HasItemPrefabEquipped(item));
            Touch(spot);
            EXPECT_TRUE(dress->HasItemPrefabEquipped(item));
            EXPECT_FALSE(DialogOpen());
        }
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
}

// ---- the advertising faults ------------------------------------------------------------------

enum class Outcome { ByReward, ByTimeLimit, StaysLocked };
const char* Name(Outcome o) { return o == Outcome::ByReward ? "by the reward" : o == Outcome::ByTimeLimit ? "by the 10 s limit" : "stays locked"; }

// One row of the table below. An empty function means nothing is changed or done. The outcome is
// given per network because the late event plays out differently on each.
struct Fault {
    const char* name;
    // Changes the profile of the network under test (its rewarded kind) and the viewer.
    std::function<void(SimAdsProfile&, Platform::SimAdKindProfile&)> setUp;
    // Runs once the network's ad is ready and the dialog is about to open; may be empty.
    std::function<void(AdsGame&, bool primary)> meanwhile;
    Outcome primary, fallback;
};

void LateReports(AdsGame& g, bool primary)
{
    if (primary) {
        // The first object failed and was dropped; it reports again while its successor is ready.
        auto old = g.primary().RecentAds().front();
        ASSERT_TRUE(old);
        // Makes sure the old object is not the one now held. If it were, its reports would be
        // genuine and the check would prove nothing.
        ASSERT_NE(old.get(), static_cast<Platform::FullScreenAd*>(CarefulRewardAdmobAds::Instance(g.world())->rewardedAd.get()));
        g.primary().ReportLate(old, "failedToLoad", 0);
        g.primary().ReportLate(old, "closed", 0);
        // Gives the reports time to arrive from the network's own thread and be handled on the
        // frame thread before readiness is checked.
        g.Seconds(0.2);
        EXPECT_TRUE(CarefulRewardAdmobAds::Instance(g.world())->IsReadyToShow());
    } else {
        // A completion of the interstitial's unit while the rewarded ad is skipped.
        g.fallback().ReportLateCompletion("video", Platform::FallbackShowCompletionState::Completed,
                                          OstraAdsReward::Inst(g.world()), 1.2);
    }
}

TEST(AdvertisingFaultTest, AnItemUnlocksOnlyByAnEarnedRewardOrTheTimeLimit)
{
    using Platform::SimViewer;
    const Fault faults[] = {
        {"watched to the end", {}, {}, Outcome::ByReward, Outcome::ByReward},
        {"no fill", [](SimAdsProfile&, Platform::SimAdKindProfile& k) { k.fill = 0; }, {}, Outcome::ByTimeLimit, Outcome::ByTimeLimit},
        {"load error",
         [](SimAdsProfile&, Platform::SimAdKindProfile& k) {
             // No ad comes here either, but the load ends with an internal error. The outcome must
             // match plain no fill: the player gets the item after the wait.
             k.fill = 0;
             k.loadErrorKind = Platform::SimLoadErrorKind::Internal;
             k.loadError = "Internal error";
         },
         {}, Outcome::ByTimeLimit, Outcome::ByTimeLimit},
        {"show failure", [](SimAdsProfile&, Platform::SimAdKindProfile& k) { k.showFailure = 1; }, {}, Outcome::StaysLocked,
         Outcome::StaysLocked},
        {"skip",
         [](SimAdsProfile& p, Platform::SimAdKindProfile&) {
             p.viewer = SimViewer::Skip;
             p.viewerAfter = 1;
         },
         {}, Outcome::StaysLocked, Outcome::StaysLocked},
        {"close early",
         [](SimAdsProfile& p, Platform::SimAdKindProfile&) {
             p.viewer = SimViewer::CloseEarly;
             p.viewerAfter = 1;
         },
         {}, Outcome::StaysLocked, Outcome::StaysLocked},
        {"late event of a dropped ad object",
         [](SimAdsProfile& p, Platform::SimAdKindProfile& k) {
             k.failFirst = 1;
             // The kind passed in is part of the same profile, so comparing addresses tells which
             // network is under test. Only the fallback run needs a viewer who skips; the primary
             // one needs a first load that fails.
             if (&k == &p.fallback.rewarded) {
                 k.failFirst = 0;
                 p.viewer = SimViewer::Skip;
                 p.viewerAfter = 1;
             }
         },
         LateReports, Outcome::ByReward, Outcome::StaysLocked},
        {"reported from another thread",
         [](SimAdsProfile&, Platform::SimAdKindProfile& k) { k.loadDelay = 0; }, {}, Outcome::ByReward, Outcome::ByReward},
    };
    for (const Fault& fault : faults) {
        // Each of the 16 combinations gets a fresh game and profile, so no stored unlock or loaded
        // ad carries over to the next.
        for (bool primary : {true, false}) {
            Outcome expected = primary ? fault.primary : fault.fallback;
            SCOPED_TRACE(std::string(fault.name) + ", " + (primary ? "primary" : "fallback") + " network: " + Name(expected));
            SimAdsProfile p = QuickProfile();
            // With the primary network empty, any ad that is shown must come from the fallback.
            if (!primary)
                for (auto* kind : {&p.primary.rewarded, &p.primary.interstitial, &p.primary.banner}) kind->fill = 0;
            Platform::SimAdKindProfile& kind = primary ? p.primary.rewarded : p.fallback.rewarded;
            if (fault.setUp) fault.setUp(p, kind);
            UnlockGame g(p);
            g.SelectGroup(2);
            // The network under test gets its chance: the primary one at once, the fallback
            // one once it has taken over after 50 s.
            auto ready = [&] {
                return primary ? CarefulRewardAdmobAds::Instance(g.world())->IsReadyToShow() : OstraAdsReward::Inst(g.world())->IsReadyToShow();
            };
            // The result is ignored on purpose: with no fill or a load error the ad never becomes
            // ready, and the run simply goes on after 6 or 55 s.
            g.RunUntil(ready, primary ? 6 : 55);
            if (fault.meanwhile) fault.meanwhile(g, primary);
            g.OpenDialogFor(3);
            double start = g.Now();
            g.Confirm();
            double unlockedAt = -1;
            bool shown = false;
            // The condition returns false on every call, so the whole 16 s pass, well beyond the
            // 10 s limit, and a late unlock is still noticed. Showing is remembered because the ad
            // may have closed by the end, and only the first unlock time is kept.
            g.RunUntil([&] {
                shown = shown || g.screen().IsShowing();
                if (unlockedAt < 0 && g.Stored(Tee3InGroup2) == 1) unlockedAt = g.Now();
                return false;
            }, 16);
            // The two networks log an earned reward in different words, so the text looked for
            // depends on the one under test.
            bool earned = g.Logged(primary ? "Player must earn the reward" : "Ostra Ads Rewarded Ad Completed");
            switch (expected) {
            case Outcome::ByReward:
                EXPECT_TRUE(shown);
                EXPECT_TRUE(earned);
                // Needed beside the next check: with -1, meaning never unlocked, the difference
                // would be negative and would pass as less than 10.
                EXPECT_GT(unlockedAt, 0);
                EXPECT_LT(unlockedAt - start, 10);
                break;
            case Outcome::ByTimeLimit:
                EXPECT_FALSE(shown);
                EXPECT_NEAR(unlockedAt - start, 10, 1.5 / 60);
                break;
            case Outcome::StaysLocked:
                EXPECT_FALSE(earned);
                EXPECT_LT(unlockedAt, 0);
                EXPECT_TRUE(g.Icon(3).IsActiveSelf());
                break;
            }
            EXPECT_FALSE(g.Dialog().IsActiveSelf());
            // Every handler ran on the frame thread, though the stand-ins report from theirs.
            EXPECT_NE(g.primary().SdkThread(), g.frameThread);
            // Handlers write to the log, so the thread stored with each line shows where they ran.
            // The two loops after it check the other direction, the game's calls into the
            // networks.
            for (const auto& line : g.Log()) EXPECT_EQ(line.thread, g.frameThread) << line.text;
            for (auto id : g.primary().CallerThreads()) EXPECT_EQ(id, g.frameThread);
            for (auto id : g.fallback().CallerThreads()) EXPECT_EQ(id, g.frameThread);
        }
    }
}

} // namespace
