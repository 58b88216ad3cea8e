// The shipped screen as a player meets it: what a touch on a tab, a picture or the doll
// finds, which sounds answer, and the outfit rules of the catalogue that a player notices.
#include <cmath>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "audio/Settings.h"
#include "dressup/GameDressUp.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;
using namespace Tovi::SlotDecorator;

namespace {

// The one-shots that reach the speakers.
class OneShotSpeakers : public AudioDevice {
public:
    // Clips started this way are left out of `heard`, so the sound test can compare whole lists of
    // one-shots.
    void Play(Handle, const AudioClip&, bool, float) override {}
    // Names are kept in the order of the calls and the volume is ignored: a clip played at zero
    // would still count as heard, so silence here means that no call was made.
    void PlayOneShot(Handle, const AudioClip& clip, float) override { heard.push_back(clip.name); }
    void Stop(Handle) override {}
    void SetPaused(Handle, bool) override {}
    void SetVolume(Handle, float) override {}
    void Release(Handle) override {}
    std::vector<std::string> heard;
};

// Googletest builds a new fixture for each test, so the scene is loaded afresh and no outfit
// carries over. Some helpers go through touches and real frames, others call the controller
// directly; a test picks the first kind when hit-testing is what it checks.
class PlayTest : public ::testing::Test {
protected:
    // Declared before `game` and so destroyed after it: the world holds a plain pointer to this
    // object.
    OneShotSpeakers speakers;
    TestSupport::LogCapture log;
    TestSupport::Game game;
    GameDressUp* controller = nullptr;
    // Kept after loading because `Item` needs it to turn an id into a template's name. Malformed
    // JSON throws here, before any test body runs.
    nlohmann::json scene = nlohmann::json::parse(TestSupport::ReadFile(DressUpApp::ShippedScene()));

    void SetUp() override
    {
        // The device is set before the load, so whatever the scene plays while starting already
        // reaches this one.
        game.world().audio = &speakers;
        game.Load(scene.dump());
        game.Frames(30); // the first framing has glided in
        controller = game.world().FindObjectOfType<GameDressUp>();
        // A fatal failure in SetUp keeps the test body from running, which is why the tests use
        // `controller` without checking it.
        ASSERT_NE(controller, nullptr);
        // Sounds from the load and the first thirty frames are dropped, so a test's list starts
        // empty.
        speakers.heard.clear();
    }
    // The world lets go of the speakers while both still exist, before the fixture's members are
    // destroyed.
    void TearDown() override { game.world().audio = nullptr; }

    // A finger down at a screen point this frame, up the next.
    void Touch(Vector2 at)
    {
        Input& input = game.world().input;
        input.BeginFrame();
        // Finger 0 stays at one point through both phases, so this is a tap and not a drag.
        input.touches = {{0, at, TouchPhase::Began}};
        game.world().RunFrame();
        // The release needs a frame of its own: assigning `touches` replaces the list, so without
        // the RunFrame between them the world would never see the finger go down. One call
        // therefore moves the world on by two frames.
        input.BeginFrame();
        input.touches = {{0, at, TouchPhase::Ended}};
        game.world().RunFrame();
    }
    void TouchWorld(float x, float y)
    {
        // The point is projected through the camera as it stands now, on the plane z = 0. A glide
        // or a hop still under way would put the touch somewhere else on the doll, so let it
        // finish first.
        Vector3 s = game.Object("Main Camera").GetComponent<Camera>()->WorldToScreenPoint({x, y, 0});
        Touch({s.x, s.y});
    }
    // Measured at the call, so read it again after the screen changes. Screen y grows upwards: `y`
    // is the lower edge and `y + height` the upper one. The path must name an object with a
    // RectTransform.
    Rect ScreenRect(const std::string& path) { return game.Object(path).GetComponent<RectTransform>()->GetScreenRect(); }
    // For example {10, 20, 100, 40} gives {60, 40}.
    static Vector2 Centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // A catalogue item by its id in the scene file (the name of its art).
    EquippableItem* Item(const std::string& id)
    {
        // Two steps: the id finds the entry in the JSON, then its name finds the world's template.
        // The result is the template, not the copy the doll wears. An unknown id, or a name no
        // template has, ends in the throw, which fails the test with the id in its message.
        for (const auto& t : scene["templates"])
            if (t["id"] == id)
                for (const auto& o : game.world().Templates())
                    if (o->GetName() == t["name"]) return o->GetComponent<EquippableItem>();
        throw std::runtime_error("no template " + id);
    }
    bool Worn(const std::string& id) { return controller->HasItemPrefabEquipped(Item(id)); }
    bool PopupShown() { return game.Object("Canvas/SafeArea/PopupUnequip").IsActiveSelf(); }
    // Gives the name of the worn copy, which ends in "(Clone)", or "-" when no item is being asked
    // about.
    std::string AskedAbout()
    {
        EquippableItem* item = controller->ItemToUnequip();
        return item ? item->GetSceneObject().GetName() : "-";
    }
    std::string TabSprite(const std::string& tab)
    {
        return game.Object("Canvas/SafeArea/Tabs/" + tab).GetComponent<Image>()->sprite->name;
    }
};

TEST_F(PlayTest, ATouchOnATabsWordOrIconPressesTheTabAndTheSelectedTabShows)
{
    // The starting state is checked first, so the changes below can be put down to the touches.
    EXPECT_EQ(TabSprite("TabClothes"), "ui_tab_selected");
    EXPECT_EQ(TabSprite("TabLooks"), "ui_tab");
    Touch(Centre(ScreenRect("Canvas/SafeArea/Tabs/TabLooks/Label")));
    EXPECT_EQ(controller->ViewedItemGroupListIndex(), 1);
    EXPECT_FALSE(PopupShown()) << "the touch did not go through to the doll";
    EXPECT_EQ(AskedAbout(), "-");
    // The list index is checked right after the touch, while the tab's picture is given one more
    // frame to follow.
    game.Frames(1);
    EXPECT_EQ(TabSprite("TabLooks"), "ui_tab_selected");
    EXPECT_EQ(TabSprite("TabClothes"), "ui_tab");

    Touch(Centre(ScreenRect("Canvas/SafeArea/Tabs/TabClothes/Icon")));
    EXPECT_EQ(controller->ViewedItemGroupListIndex(), 0);
    // Leaves the first list again; otherwise the reset's return to it would prove nothing.
    Touch(Centre(ScreenRect("Canvas/SafeArea/Tabs/TabLooks/Label")));
    game.Object("Canvas/SafeArea/BtnReset").GetComponent<Button>()->Press();
    game.Frames(1);
    EXPECT_EQ(TabSprite("TabClothes"), "ui_tab_selected") << "a reset shows the first list, and its tab says so";
}

TEST_F(PlayTest, ButtonsClickItemsPopAndThePopupChimesOnlyWhileTheSoundIsOn)
{
    // Presses the button directly, without a touch or a frame, so it doesn't matter what lies over
    // it on the screen.
    auto press = [&](const std::string& path) { game.Object(path).GetComponent<Button>()->Press(); };
    press("Canvas/SafeArea/Tabs/TabLooks");
    press("Canvas/SafeArea/ItemPanel/BtnScrollRight");
    // Called on the controller rather than through the tab, so it adds no click: three presses,
    // three sounds.
    controller->ViewItemGroupList(0);
    press("Canvas/SafeArea/GroupPanel/GroupScroll/GroupContent/BtnItemGroup(Clone)"); // a pooled copy
    EXPECT_EQ(speakers.heard, (std::vector<std::string>{"sfx_click", "sfx_click", "sfx_click"}));

    speakers.heard.clear();
    controller->ToggleItemEquippedState(Item("hat_straw"));
    controller->ToggleItemEquippedState(Item("hat_straw"));
    controller->ToggleItemEquippedState(Item("skin_honey"));
    controller->ToggleItemEquippedState(Item("skin_honey")); // the skin can't come off: nothing happens, nothing sounds
    // Four toggles, three sounds: hat on, hat off, skin on, and nothing for the refused one.
    // Comparing whole lists also catches a sound too many.
    EXPECT_EQ(speakers.heard, (std::vector<std::string>{"sfx_pop", "sfx_unpop", "sfx_pop"}));

    speakers.heard.clear();
    TouchWorld(0, 0.6f); // the dress
    // Fatal, because the presses below need the popup open.
    ASSERT_TRUE(PopupShown());
    press("Canvas/SafeArea/PopupUnequip/Window/BtnNo");
    TouchWorld(0, 0.6f);
    press("Canvas/SafeArea/PopupUnequip/Window/BtnYes");
    // In order: the touch chimes, No clicks, the second touch chimes, and Yes gives the item's own
    // sound with no click besides.
    EXPECT_EQ(speakers.heard, (std::vector<std::string>{"sfx_chime", "sfx_click", "sfx_chime", "sfx_unpop"}));

    speakers.heard.clear();
    // This press must stay silent too, since the list is still expected empty below. The button's
    // click follows the state it has just switched to, in both directions.
    press("Canvas/SafeArea/BtnSound");
    EXPECT_FALSE(Tovi::Audio::Settings::IsSoundOn(&game.settings()));
    EXPECT_EQ(game.Object("Canvas/SafeArea/BtnSound").GetComponent<Image>()->sprite->name, "icon_sound_off");
    controller->ToggleItemEquippedState(Item("hat_straw"));
    press("Canvas/SafeArea/BtnReset");
    EXPECT_EQ(speakers.heard, (std::vector<std::string>{})) << "the switch silences them all";
    press("Canvas/SafeArea/BtnSound");
    EXPECT_EQ(speakers.heard, (std::vector<std::string>{"sfx_click"})) << "switched back on, the button's own click is heard";
}

TEST_F(PlayTest, TapsFindWhatIsDrawnNotThePicturesRectangle)
{
    controller->ToggleItemEquippedState(Item("jacket_denim"));
    controller->ToggleItemEquippedState(Item("hand_balloon"));
    controller->ToggleItemEquippedState(Item("hat_cat"));
    game.Frames(30); // she hops when something goes on: let her land
    struct Case {
        const char* what;
        Vector2 at; // world
        const char* inBoundsOf; // whose picture's rectangle holds the point
        const char* asked;
    };
    // The first and third points lie inside the rectangle of one picture but must find another
    // item; the second and fourth must find the very picture whose rectangle holds them.
    const Case cases[] = {
        {"the jacket's sleeve beside the balloon's string", {0.72f, 0.3f}, "Balloon(Clone)", "Denim Jacket(Clone)"},
        {"the balloon itself", {0.96f, 1.99f}, "Balloon(Clone)", "Balloon(Clone)"},
        {"the forehead under the cat ears", {0, 3.62f}, "Cat Ears(Clone)", "Skin Peach(Clone)"},
        {"the cat ears' headband", {0, 4.0f}, "Cat Ears(Clone)", "Cat Ears(Clone)"},
    };
    for (const Case& c : cases) {
        Bounds b = game.Object(std::string("Doll/") + c.inBoundsOf).GetComponent<SpriteRenderer>()->GetBounds();
        // Guards the case itself: if the art or the pose moved and the point fell outside the
        // rectangle, the right answer would no longer show that the empty parts of a picture let a
        // tap through.
        ASSERT_TRUE(c.at.x > b.Min().x && c.at.x < b.Max().x && c.at.y > b.Min().y && c.at.y < b.Max().y)
            << c.what << ": the point must lie in the picture's rectangle";
        TouchWorld(c.at.x, c.at.y);
        EXPECT_EQ(AskedAbout(), c.asked) << c.what;
        // Answers the question before the next case, so that its touch doesn't meet a popup left
        // open.
        controller->OnUnequipItemA(false);
    }
}

TEST_F(PlayTest, NoRuleThePlayerDidNotAskForTakesOffHairOrHidesAChoice)
{
    struct Case {
        const char* what;
        // These are toggles, so an id given twice means put on, then try to take off.
        std::vector<const char*> putOn; // in order, each by its button
        std::vector<const char*> worn, notWorn;
    };
    const Case cases[] = {
        {"a hijab stays on when earrings go on", {"hijab_rose", "earrings_hoops"}, {"hijab_rose", "earrings_hoops"}, {}},
        {"a hijab can't be taken off into baldness", {"hijab_rose", "hijab_rose"}, {"hijab_rose"}, {}},
        {"a hairstyle takes the hijab's place", {"hijab_sky", "hair_bob_black"}, {"hair_bob_black"}, {"hijab_sky"}},
        {"a hat leaves the raincoat on", {"coat_rain", "hat_cat"}, {"coat_rain", "hat_cat"}, {}},
        {"a hood is a hat", {"hat_beret", "hood_rain"}, {"hood_rain"}, {"hat_beret"}},
        {"shorts come on instead of the dress that would hide them", {"dress_mint", "pants_shorts"}, {"pants_shorts"}, {"dress_mint"}},
        {"a swimsuit comes on instead of the dress and the tee", {"tee_red", "dress_mint", "swim_dots"}, {"swim_dots"}, {"dress_mint"}},
        {"jeans go under a dress and show below it", {"dress_mint", "pants_denim"}, {"dress_mint", "pants_denim"}, {}},
    };
    for (const Case& c : cases) {
        // All the cases share one controller; without the reset a case would start in the outfit
        // of the one before.
        game.Object("Canvas/SafeArea/BtnReset").GetComponent<Button>()->Press();
        // No frame runs between the toggles and the checks, so the rules must have settled the
        // outfit by the time each call returns.
        for (const char* id : c.putOn) controller->ToggleItemEquippedState(Item(id));
        for (const char* id : c.worn) EXPECT_TRUE(Worn(id)) << c.what << ": " << id;
        for (const char* id : c.notWorn) EXPECT_FALSE(Worn(id)) << c.what << ": " << id;
        // Asked after every case, those with a hijab included: something must fill the hair slot
        // whatever was put on.
        EXPECT_NE(controller->WornInSlot(Slot::Hair), nullptr) << c.what << ": never bald";
    }
}

TEST_F(PlayTest, AnItemPutOnInPlaceOfAnotherHasItsPictureInTheFrameTheOtherGoes)
{
    // The one taken off goes at the end of this frame, before it is drawn: the new copy must
    // be drawn in it too, or the slot shows empty for a frame.
    int checked = 0;
    // There is no reset between items: each toggle meets the outfit the earlier ones left, and
    // that is how one item comes to replace another.
    for (const auto& t : scene["templates"]) {
        const std::string id = t["id"];
        EquippableItem* item = Item(id);
        // A toggle would take a worn item off instead of putting it on.
        if (Worn(id)) continue;
        controller->ToggleItemEquippedState(item);
        if (!Worn(id)) continue; // a rule keeps it off
        ++checked;
        // Leads from the template to the copy on show, whose renderers are what gets drawn.
        EquippableItem* shown = controller->DisplayedItemOf(item);
        ASSERT_NE(shown, nullptr) << id;
        int pictures = 0;
        // A lambda can't name itself, so it is handed itself as an argument, and the return type
        // is written out because the body calls it before it could be deduced. The walk covers
        // children because an item's pictures may sit on objects below its root.
        auto walk = [&](auto& self, SceneObject& o) -> void {
            if (auto* renderer = o.GetComponent<SpriteRenderer>()) {
                ++pictures;
                EXPECT_NE(renderer->sprite, nullptr) << id << ": " << o.GetName() << " has no picture yet";
            }
            for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.GetChild(i));
        };
        walk(walk, shown->GetSceneObject());
        // Without this an item with no renderer at all would pass, the walk having found nothing
        // to complain of.
        EXPECT_GT(pictures, 0) << id;
        // The frame must come after the checks: run before them, it would give a late picture time
        // to arrive and hide the gap this test looks for.
        game.Frames(1);
    }
    // Keeps the test from passing on an almost empty loop, should the two skips above begin to
    // catch nearly everything.
    EXPECT_GT(checked, 100) << "the catalogue's items, nearly all";
}

TEST_F(PlayTest, EveryFramingShowsItsPartBetweenThePanelsOnEveryScreen)
{
    struct Case {
        const char* what;
        Screen screen;
    };
    // The tall phone's safe area runs from 60 to 2310 of 2400, leaving 60 pixels below and 90
    // above.
    const Case cases[] = {
        {"portrait", {720, 1280, 96, {0, 0, 720, 1280}}},
        {"a tall phone with a notch and a bar", {1080, 2400, 96, {0, 60, 1080, 2250}}},
        {"landscape", {1280, 720, 96, {0, 0, 1280, 720}}},
    };
    Camera& camera = *game.Object("Main Camera").GetComponent<Camera>();
    for (const Case& c : cases) {
        game.world().screen = c.screen;
        // Lets the layout follow the new screen before the rectangles are read; they then serve
        // for every framing on it.
        game.Frames(2);
        Rect top = ScreenRect("Canvas/SafeArea/GroupPanel"), bottom = ScreenRect("Canvas/SafeArea/ItemPanel");
        Rect tab = ScreenRect("Canvas/SafeArea/Tabs/TabLooks");
        // The colour swatches stand on the item panel right over the doll's feet.
        Rect swatches = ScreenRect("Canvas/SafeArea/Looks/SwatchRow");
        for (int list = 0; list < 2; ++list) {
            controller->ViewItemGroupList(list);
            for (size_t g = 0; g < controller->ItemGroupButtons().size(); ++g) {
                SceneObject* button = controller->ItemGroupButtons()[g].Get();
                // Button g belongs to group g. Spare buttons are inactive, and skipping them also
                // keeps `groups[g]` below within the list.
                if (!button->IsActiveSelf()) continue;
                controller->OnItemGroupBtnPressed(button);
                game.Frames(30);
                auto* group = controller->itemGroupsLists[size_t(list)]->groups[g].Get();
                // A camera below the group marks the part to be shown: its position is the middle
                // and `orthographicSize` half the height. A marker at y = 2 with size 1.5 stands
                // for 0.5 to 3.5 in the world, which the main camera then turns into pixels.
                Camera* marker = group->GetSceneObject().GetComponentInChildren<Camera>();
                ASSERT_NE(marker, nullptr);
                Vector3 at = marker->GetSceneObject().GetPosition();
                float up = camera.WorldToScreenPoint({at.x, at.y + marker->orthographicSize, 0}).y;
                float down = camera.WorldToScreenPoint({at.x, at.y - marker->orthographicSize, 0}).y;
                std::string where = std::string(c.what) + ", " + group->GetSceneObject().GetName();
                // One pixel of slack for rounding, here and in the checks below.
                EXPECT_LE(up, top.y + 1) << where << ": under the top panel";
                // Sideways the tabs keep to the screen's left end: the doll (3 units wide) may
                // stand taller than them beside them, never under them.
                float left = camera.WorldToScreenPoint({at.x - 1.5f, at.y, 0}).x;
                if (left < tab.x + tab.width) {
                    EXPECT_LE(up, tab.y + 1) << where << ": under the tabs";
                }
                // The upper edge of the item panel is the floor for the framed part.
                EXPECT_GE(down, bottom.y + bottom.height - 1) << where << ": above the item panel";
                EXPECT_GE(down, swatches.y + swatches.height - 1) << where << ": above the colour swatches";
            }
        }
    }
}

TEST_F(PlayTest, APressOnTheMenusWindowKeepsItOpenAndOneBesideItClosesIt)
{
    const std::string menu = "Canvas/SafeArea/MenuPanel", window = menu + "/Window";
    game.Object("Canvas/SafeArea/BtnMenu").GetComponent<Button>()->Press();
    game.Frames(30);
    ASSERT_TRUE(game.Object(menu).IsActiveSelf());
    // Read after the thirty frames, so the points are taken from the window where it has come to
    // rest.
    const Rect w = ScreenRect(window), title = ScreenRect(window + "/Title");
    // Where no button is: the title, the window's margin, the gap under the language title.
    const Vector2 onWindow[] = {Centre(title), {w.x + 6, w.y + w.height / 2}, Centre(ScreenRect(window + "/LanguageTitle"))};
    for (Vector2 at : onWindow) {
        SCOPED_TRACE(testing::Message() << "at " << at.x << ", " << at.y);
        Touch(at);
        game.Frames(5);
        EXPECT_TRUE(game.Object(menu).IsActiveSelf()) << "a press on the window is not a press beside it";
    }
    // The dim beside the window, above it on a portrait screen.
    Touch({w.x + w.width / 2, (w.y + w.height + float(game.world().screen.height)) / 2});
    game.Frames(30);
    EXPECT_FALSE(game.Object(menu).IsActiveSelf());
}

TEST_F(PlayTest, TheLooksPanelAndTheMenuKeepEveryButtonInViewAboveABanner)
{
    // A phone's anchored banner can take a seventh of the screen's height at the bottom of the
    // safe area; a window's buttons that reach under it cannot be pressed.
    struct Case {
        const char* what;
        Screen screen;
    };
    // The last case leaves 80 pixels free at both sides, 80 + 1440 = 1520 of 1600, which puts the
    // sideways checks to use.
    const Case cases[] = {
        {"portrait", {720, 1280, 96, {0, 0, 720, 1280}}},
        {"a tall phone with a notch and a bar", {1080, 2400, 96, {0, 60, 1080, 2250}}},
        {"landscape", {1280, 720, 96, {0, 0, 1280, 720}}},
        {"landscape with a notch", {1600, 720, 96, {80, 0, 1440, 720}}},
    };
    const struct {
        const char* opener;
        const char* window;
    } windows[] = {{"Canvas/SafeArea/Looks/BtnLooks", "Canvas/SafeArea/LooksPanel/Window"},
                   {"Canvas/SafeArea/BtnMenu", "Canvas/SafeArea/MenuPanel/Window"}};
    for (const Case& c : cases) {
        game.world().screen = c.screen;
        game.Frames(2);
        const Rect safe = c.screen.safeArea;
        // The share is taken of the whole screen's height but stacked on the safe area's lower
        // edge: on the tall phone 2400 / 7 rounds down to 342, plus 60 makes 402.
        const float bannerTop = safe.y + std::floor(float(c.screen.height) / 7);
        for (const auto& w : windows) {
            game.Object(w.opener).GetComponent<Button>()->Press();
            game.Frames(30);
            SceneObject& window = game.Object(w.window);
            // Fatal, since a window that did not open has no buttons in view to measure.
            ASSERT_TRUE(window.IsActiveInHierarchy()) << w.window;
            // An explicit stack walks everything below the window. Children are pushed before the
            // filter, so buttons inside plain containers are found as well.
            std::vector<SceneObject*> open{&window};
            int buttons = 0;
            while (!open.empty()) {
                SceneObject* o = open.back();
                open.pop_back();
                for (size_t i = 0; i < o->ChildCount(); ++i) open.push_back(o->GetChild(i));
                // Asks about the whole chain of parents, so a button that is active itself but
                // sits in a hidden section is not measured.
                if (!o->GetComponent<Button>() || !o->IsActiveInHierarchy()) continue;
                ++buttons;
                Rect r = o->GetComponent<RectTransform>()->GetScreenRect();
                std::string where = std::string(c.what) + ", " + w.window + "/.../" + o->GetName();
                EXPECT_GE(r.y, bannerTop - 1) << where << ": above the banner";
                EXPECT_LE(r.y + r.height, safe.y + safe.height + 1) << where << ": under the top of the safe area";
                EXPECT_GE(r.x, safe.x - 1) << where;
                EXPECT_LE(r.x + r.width, safe.x + safe.width + 1) << where;
            }
            // A floor on the count, so the edge checks can't pass by having met hardly any button.
            EXPECT_GT(buttons, 3) << w.window;
            // Closed again by the button that opened it.
            game.Object(w.opener).GetComponent<Button>()->Press();
            // Gives the window time to close before the next one opens or the screen changes.
            game.Frames(30);
        }
    }
}

} // namespace
