// The dress-up screen on a copy of the first shipped scene: panels, camera framing and tap to
// unequip. A fixture of its own, so that the shipped catalogue can grow freely.
#include <nlohmann/json.hpp>

#include <functional>

#include "TestSupport.h"
#include "dressup/GameDressUp.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace Platform;
using namespace Tovi::SlotDecorator;
using Json = nlohmann::json;

namespace {

Json& ComponentOf(Json& scene, const std::string& objectId, const std::string& type)
{
    std::function<Json*(Json&)> find = [&](Json& list) -> Json* {
        for (Json& o : list) {
            if (o.value("id", "") == objectId)
                for (Json& c : o["components"])
                    if (c["type"] == type) return &c;
            if (o.contains("children"))
                if (Json* found = find(o["children"])) return found;
        }
        return nullptr;
    };
    Json* c = find(scene["objects"]);
    if (!c) c = find(scene["templates"]);
    if (!c) throw std::runtime_error("no " + type + " on " + objectId);
    return *c;
}

// The children of the "Catalogue" object: the lists and the groups, in that order.
Json& Catalogue(Json& scene)
{
    for (Json& o : scene["objects"])
        if (o["name"] == "Catalogue") return o["children"];
    throw std::runtime_error("no catalogue");
}

class DressUpScreenTest : public ::testing::Test {
protected:
    TestSupport::Game game;
    TestSupport::LogCapture log;
    GameDressUp* controller = nullptr;
    Json scene = Json::parse(TestSupport::ReadFile(DRESSUP_TEST_DIR "/scenes/screen.json"));

    Json& Controller() { return ComponentOf(scene, "camera", "GameDressUp"); }
    void Load()
    {
        game.Load(scene.dump());
        controller = game.world().FindObjectOfType<GameDressUp>();
        ASSERT_NE(controller, nullptr);
    }
    SceneObject& ItemButton(int i) { return *controller->btnItems[size_t(i)].Get(); }
    SceneObject& GroupButton(int i) { return *controller->ItemGroupButtons()[size_t(i)].Get(); }
    void Press(SceneObject& button) { button.GetComponent<Button>()->Press(); }
    EquippableItem* Template(const std::string& name) { return game.Object(name).GetComponent<EquippableItem>(); }
    std::string Background(int itemButton) { return ItemButton(itemButton).GetComponent<Image>()->sprite->name; }
    Vector3 CameraPos() { return game.Object("Main Camera").GetPosition(); }
    float CameraSize() { return game.Object("Main Camera").GetComponent<Camera>()->orthographicSize; }
    size_t ActiveItemButtons()
    {
        size_t n = 0;
        for (auto& b : controller->btnItems) n += b->IsActiveSelf();
        return n;
    }
};

// ---- panels --------------------------------------------------------------------------------

TEST_F(DressUpScreenTest, PoolsOnlyGrowAndReusedButtonsKeepTheirNames)
{
    // A second list of three groups, the last of them empty.
    Catalogue(scene).push_back(
        {{"id", "list_small"},
         {"name", "Small"},
         {"components", {{{"type", "EquippableItemGroupList"}, {"icon", "icon_list"}, {"groups", {"group_hats", "group_shoes", "group_empty"}}}}}});
    Catalogue(scene).push_back(
        {{"id", "group_empty"}, {"name", "Empty"}, {"components", {{{"type", "EquippableItemGroup"}, {"icon", "icon_list"}}}}});
    Controller()["itemGroupsLists"].push_back("list_small");
    Controller()["cameraTransitionDurationSec"] = 0;
    Load();
    EXPECT_TRUE(log.Errors().empty());
    ASSERT_EQ(controller->ItemGroupButtons().size(), 7u);
    EXPECT_FALSE(game.Object("Canvas/SafeArea/GroupPanel/GroupScroll/GroupContent/BtnItemGroup").IsActiveSelf()) << "the template stays hidden";

    Press(GroupButton(4)); // Tops: six items
    ASSERT_EQ(controller->btnItems.size(), 6u);
    SceneObject* fifth = &ItemButton(5);
    controller->ViewItemGroupList(1);
    EXPECT_EQ(controller->ItemGroupButtons().size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(GroupButton(i).IsActiveSelf(), i < 3) << i;
    Press(GroupButton(2)); // the empty group: every item button hidden, the camera still moves
    EXPECT_EQ(ActiveItemButtons(), 0u);
    EXPECT_EQ(CameraPos(), (Vector3{0, -0.3f, -10})) << "no marker: the camera's placement in the scene";
    controller->ViewItemGroupList(0);
    Press(GroupButton(4));
    EXPECT_EQ(controller->btnItems.size(), 6u) << "no new button";
    EXPECT_EQ(&ItemButton(5), fifth);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ItemButton(i).GetName(), "BtnItem" + std::to_string(i));
        EXPECT_EQ(ItemButton(i).GetChild(1)->GetName(), "LockIcon" + std::to_string(i));
    }
}

TEST_F(DressUpScreenTest, ItemButtonsShowIconsAndEquippedMarks)
{
    Load();
    Press(GroupButton(3)); // make-up: a small icon
    EXPECT_EQ(ItemButton(0).GetChild(0)->localScale, (Vector3{0.5f, 0.5f, 1}));
    Press(GroupButton(4)); // tops: red t-shirt worn by default
    EXPECT_EQ(ItemButton(0).GetChild(0)->localScale, Vector3::One());
    EXPECT_EQ(ItemButton(0).GetChild(0)->GetComponent<Image>()->sprite->name, "tshirt_red");
    EXPECT_EQ(Background(0), "ui_btn_item_equipped");
    EXPECT_EQ(Background(4), "ui_btn_item");
    Press(ItemButton(4)); // blue shirt
    Press(ItemButton(5)); // the dress takes the shirt's slot: the shirt's mark goes
    EXPECT_EQ(Background(4), "ui_btn_item");
    EXPECT_EQ(Background(5), "ui_btn_item_equipped");
    EXPECT_EQ(Background(0), "ui_btn_item_equipped");
    EXPECT_EQ(GroupButton(4).GetComponent<Image>()->sprite->name, "ui_btn_group_selected");
    EXPECT_EQ(GroupButton(3).GetComponent<Image>()->sprite->name, "ui_btn_group");
}

TEST_F(DressUpScreenTest, AWornTickAfterTheIconFollowsEveryOutfitChange)
{
    // Child 2 of an item button, drawn after the icon so that no full-size icon hides it.
    ComponentOf(scene, "btn_stub_item", "Button"); // the stub is there
    std::function<Json*(Json&)> stub = [&](Json& list) -> Json* {
        for (Json& o : list) {
            if (o.value("id", "") == "btn_stub_item") return &o;
            if (o.contains("children"))
                if (Json* found = stub(o["children"])) return found;
        }
        return nullptr;
    };
    (*stub(scene["objects"]))["children"].push_back(
        {{"name", "Worn"}, {"active", false}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"raycastTarget", false}}}}});
    Load();
    auto ticks = [&] {
        std::string shown;
        for (size_t i = 0; i < controller->ItemsInSelectedGroup().size(); ++i) shown += ItemButton(int(i)).GetChild(2)->IsActiveSelf() ? "x" : ".";
        return shown;
    };
    Press(GroupButton(4)); // tops: the red t-shirt is worn by default
    EXPECT_EQ(ticks(), "x.....");
    Press(ItemButton(4)); // the blue shirt
    EXPECT_EQ(ticks(), "x...x.");
    Press(ItemButton(5)); // the dress takes the shirt's slot: its tick goes with it
    EXPECT_EQ(ticks(), "x....x");
    Press(GroupButton(6)); // another group reuses the buttons: ticks for its own items
    for (size_t i = 0; i < controller->ItemsInSelectedGroup().size(); ++i)
        EXPECT_EQ(ItemButton(int(i)).GetChild(2)->IsActiveSelf(), controller->HasItemPrefabEquipped(controller->ItemsInSelectedGroup()[i].Get()));
}

// The marks follow every change of the outfit, however it came, while only the buttons of
// changed items are refreshed after a tap.
TEST_F(DressUpScreenTest, EquippedMarksFollowEveryChangeOfTheOutfit)
{
    ComponentOf(scene, "group_tops", "EquippableItemGroup")["items"].push_back("shirt_blue"); // listed twice
    Load();
    Press(GroupButton(4)); // tops: 0 red t-shirt (worn), 4 and 6 the blue shirt, 5 the dress
    ASSERT_EQ(ActiveItemButtons(), 7u);
    auto marks = [&] {
        std::string m;
        for (int i = 0; i < 7; ++i) m += Background(i) == "ui_btn_item_equipped" ? 'x' : '.';
        return m;
    };
    EXPECT_EQ(marks(), "x......");
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* marks;
    };
    const std::vector<Step> steps = {
        {"a button of an item listed twice marks both", [&] { Press(ItemButton(6)); }, "x...x.x"},
        {"the dress replaces the shirt at both its buttons", [&] { Press(ItemButton(5)); }, "x....x."},
        {"taken off again", [&] { Press(ItemButton(5)); }, "x......"},
        {"many changes between two taps",
         [&] {
             for (int i = 0; i < 40; ++i) {
                 controller->EquipItemPrefab(Template("Blue Shirt"));
                 controller->EquipItemPrefab(Template("Green Dress"));
             }
             controller->EquipItemPrefab(Template("Yellow T-Shirt")); // the last change before the tap
             Press(ItemButton(5));                                    // the dress off
         },
         ".x....."},
        {"reset", [&] { controller->OnBtnResetPressed(); Press(GroupButton(4)); }, "x......"},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(marks(), step.marks) << step.what;
    }
}

TEST_F(DressUpScreenTest, ScrollButtonsPullTheViewOffItsEndsFirst)
{
    Load();
    auto* scroll = game.Object("Canvas/SafeArea/ItemPanel/ItemScroll").GetComponent<ScrollRect>();
    Press(GroupButton(4)); // six items overflow the panel
    game.Frames(1);
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 0);
    controller->ScrollRightItemsList();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0001f, 1e-6);
    EXPECT_EQ(scroll->velocity, (Vector2{-500, 0}));
    game.Frames(120);
    EXPECT_GT(scroll->HorizontalNormalizedPosition(), 0.1f) << "inertia carried it";
    scroll->SetHorizontalNormalizedPosition(0.5f);
    controller->ScrollLeftItemsList();
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.5f, 1e-6);
}

// A long group shows only the buttons near the view; wherever the view goes, by a drag, the
// scroll buttons or code, every button it shows is there, filled, at its place.
TEST_F(DressUpScreenTest, ALongGroupShowsEveryButtonInViewFilledAtItsPlace)
{
    Json& tops = ComponentOf(scene, "group_tops", "EquippableItemGroup")["items"];
    const Json six = tops;
    for (int copy = 1; copy < 10; ++copy)
        for (const Json& id : six) tops.push_back(id); // 60 buttons; item k is six[k % 6]
    Load();
    Press(GroupButton(4));
    ASSERT_EQ(controller->btnItems.size(), 60u);
    EXPECT_LT(ActiveItemButtons(), 20u) << "not every button";
    auto* scroll = game.Object("Canvas/SafeArea/ItemPanel/ItemScroll").GetComponent<ScrollRect>();
    auto* content = scroll->content.Get();
    EXPECT_FLOAT_EQ(content->GetRect().width, 5 + 60 * 150 + 59 * 10 + 5) << "sized for the whole group";

    auto checkView = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const Rect view = scroll->GetComponent<RectTransform>()->GetScreenRect();
        const Rect all = content->GetScreenRect();
        const float unit = all.width / content->GetRect().width;
        size_t seen = 0;
        for (int k = 0; k < 60; ++k) {
            const float left = all.x + (5 + 160 * k) * unit, right = left + 150 * unit;
            if (right <= view.x || left >= view.x + view.width) continue;
            ++seen;
            SceneObject& button = ItemButton(k);
            ASSERT_TRUE(button.IsActiveInHierarchy()) << "button " << k << " is in view";
            EXPECT_NEAR(button.GetComponent<RectTransform>()->GetScreenRect().x, left, 0.01f) << k;
            const EquippableItem* item = controller->ItemsInSelectedGroup()[size_t(k)].Get();
            EXPECT_EQ(button.GetChild(0)->GetComponent<Image>()->sprite, item->GetComponent<SpriteRenderer>()->sprite) << k;
            EXPECT_EQ(Background(k) == "ui_btn_item_equipped", controller->HasItemPrefabEquipped(item)) << k;
        }
        EXPECT_GE(seen, 2u);
    };
    checkView("at the start");

    // Put on out of view: its buttons show it when they come in.
    controller->EquipItemPrefab(Template("Green Dress"));
    scroll->SetHorizontalNormalizedPosition(1);
    game.Frames(1);
    checkView("at the end");
    EXPECT_TRUE(ItemButton(59).IsActiveSelf());
    EXPECT_FALSE(ItemButton(0).IsActiveSelf());
    EXPECT_EQ(Background(59), "ui_btn_item_equipped") << "the dress, put on while out of view";

    controller->ScrollLeftItemsList();
    for (int frame = 0; frame < 90; ++frame) {
        game.Frames(1);
        checkView("gliding back, frame " + std::to_string(frame));
    }

    // A drag across the panel, a frame per step.
    const Rect view = scroll->GetComponent<RectTransform>()->GetScreenRect();
    auto finger = [&](TouchPhase phase, float x) {
        Input& input = game.world().input;
        input.BeginFrame();
        input.touches = {{0, {x, view.y + view.height / 2}, phase}};
        game.world().RunFrame();
    };
    finger(TouchPhase::Began, view.x + 10);
    for (int step = 1; step <= 12; ++step) {
        finger(TouchPhase::Moved, view.x + 10 + 40.0f * float(step));
        checkView("dragging, step " + std::to_string(step));
    }
    finger(TouchPhase::Ended, view.x + 10 + 480);
    game.Frames(30);
    checkView("after the fling");

    // A press on a button that came into view puts on its own item.
    int shown = -1;
    for (int k = 59; k >= 0 && shown < 0; --k)
        if (ItemButton(k).IsActiveInHierarchy() && controller->ItemsInSelectedGroup()[size_t(k)].Get() == Template("Yellow T-Shirt"))
            shown = k;
    ASSERT_GE(shown, 0);
    Press(ItemButton(shown));
    EXPECT_TRUE(controller->HasItemPrefabEquipped(Template("Yellow T-Shirt")));
    checkView("after the press");
}

// ---- camera --------------------------------------------------------------------------------

TEST_F(DressUpScreenTest, CameraGlidesLinearlyInGameTimeAndRestartsFromWhereItIs)
{
    Controller()["cameraTransitionDurationSec"] = 0.5;
    Load();
    game.Frames(2);
    Press(GroupButton(6)); // shoes: (0, -3.8, -10), size 2.4, from (0, -0.3, -10), 6.6
    double start = game.world().time.time;
    for (int i = 0; i < 6; ++i) game.Frames(1);
    ASSERT_NEAR(game.world().time.time - start, 0.1, 1e-9);
    EXPECT_NEAR(CameraPos().y, -0.3 + (-3.8 + 0.3) * 0.2, 1e-4) << "20 % of the way after 0.1 s";
    EXPECT_NEAR(CameraSize(), 6.6 + (2.4 - 6.6) * 0.2, 1e-4);
    // The drawer is told where it ends, in every frame of it.
    Camera* camera = game.Object("Main Camera").GetComponent<Camera>();
    Vector3 destination;
    float destinationSize = 0;
    ASSERT_TRUE(camera->GlideDestination(destination, destinationSize));
    EXPECT_EQ(destination, (Vector3{0, -3.8f, -10}));
    EXPECT_EQ(destinationSize, 2.4f);

    // Interrupted: the new glide starts from here and takes the full duration.
    Vector3 from = CameraPos();
    Press(GroupButton(1)); // hair: (0, 3.2, -10), size 2.8
    start = game.world().time.time;
    int frames = 0;
    while (game.world().time.time < start + 0.5) {
        EXPECT_NE(CameraPos(), (Vector3{0, 3.2f, -10}));
        game.Frames(1);
        ++frames;
        if (frames == 15) {
            EXPECT_NEAR(CameraPos().y, from.y + (3.2 - from.y) * 0.5, 1e-4);
        }
    }
    EXPECT_EQ(CameraPos(), (Vector3{0, 3.2f, -10})) << "on target at the first frame at or after 0.5 s";
    EXPECT_EQ(CameraSize(), 2.8f);
    EXPECT_FALSE(camera->GlideDestination(destination, destinationSize)) << "arrived: no glide said";
}

TEST_F(DressUpScreenTest, ZeroDurationFramesAtOnceAndTheSameFramingChangesNothing)
{
    Controller()["cameraTransitionDurationSec"] = 0;
    Catalogue(scene)[4]["children"][0]["position"] = {0, 3.1, -5}; // make-up marker at z -5
    Load();
    Press(GroupButton(3));
    EXPECT_EQ(CameraPos(), (Vector3{0, 3.1f, -5})) << "z is taken too";
    EXPECT_EQ(CameraSize(), 1.6f);
    Press(GroupButton(3));
    EXPECT_EQ(game.world().RunningRoutineCount(), 0u);
    Press(GroupButton(0)); // skin has no marker: back to the placement in the scene
    EXPECT_EQ(CameraPos(), (Vector3{0, -0.3f, -10}));
    EXPECT_EQ(CameraSize(), 6.6f);
}

TEST_F(DressUpScreenTest, AFramingShowsItsBandInTheFramingAreaAndFollowsTheSafeArea)
{
    // The free space between the panels, inside the safe area: 200 pixels below the top and
    // 150 above the bottom of a 720 x 1280 screen.
    std::function<Json*(Json&)> safeArea = [&](Json& list) -> Json* {
        for (Json& o : list) {
            if (o["name"] == "SafeArea") return &o;
            if (o.contains("children"))
                if (Json* found = safeArea(o["children"])) return found;
        }
        return nullptr;
    };
    (*safeArea(scene["objects"]))["children"].push_back(
        {{"id", "framing_area"},
         {"name", "FramingArea"},
         {"components",
          {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, -350}}, {"anchoredPosition", {0, -25}}}}}});
    Controller()["framingArea"] = "framing_area";
    Controller()["cameraTransitionDurationSec"] = 0;
    Load();
    Camera& camera = *game.Object("Main Camera").GetComponent<Camera>();
    RectTransform& area = *game.Object("Canvas/SafeArea/FramingArea").GetComponent<RectTransform>();
    // The hair marker: (0, 3.2), size 2.8, so the band from y 0.4 to 6.0 is what it frames.
    auto expectBandFillsTheArea = [&](const char* when) {
        Rect r = area.GetScreenRect();
        EXPECT_NEAR(camera.WorldToScreenPoint({0, 6.0f, 0}).y, r.y + r.height, 0.05) << when;
        EXPECT_NEAR(camera.WorldToScreenPoint({0, 0.4f, 0}).y, r.y, 0.05) << when;
        EXPECT_NEAR(camera.WorldToScreenPoint({0, 3.2f, 0}).x, r.x + r.width / 2, 0.05) << when;
    };
    Press(GroupButton(1));
    game.Frames(1);
    ASSERT_NEAR(area.GetScreenRect().height, 1280 - 350, 0.01);
    expectBandFillsTheArea("on a screen without insets");

    // A notch at the top and a bar at the bottom: the panels and the area move in, and so
    // does the framing, without another press.
    Rect before = area.GetScreenRect();
    game.world().screen.safeArea = {40, 90, 640, 1080};
    game.Frames(2);
    ASSERT_NE(area.GetScreenRect(), before) << "the safe area moved the framing area";
    expectBandFillsTheArea("after the safe area changed");

    // Landscape: the same band, now in a short, wide area.
    game.world().screen = Screen{1280, 720, 96, {0, 0, 1280, 720}};
    game.Frames(2);
    expectBandFillsTheArea("in landscape");
    Press(GroupButton(0)); // skin has no marker: the scene's own placement, whatever the area
    EXPECT_EQ(CameraPos(), (Vector3{0, -0.3f, -10}));
    EXPECT_EQ(CameraSize(), 6.6f);
}

// ---- tap to unequip ------------------------------------------------------------------------

class TapTest : public DressUpScreenTest {
protected:
    void SetUp() override
    {
        Controller()["cameraTransitionDurationSec"] = 0;
        Load();
    }
    // A finger goes down on a world point this frame and lifts the next.
    void TapWorld(float x, float y)
    {
        Vector3 s = game.Object("Main Camera").GetComponent<Camera>()->WorldToScreenPoint({x, y, 0});
        Input& input = game.world().input;
        input.BeginFrame();
        input.touches = {{0, {s.x, s.y}, TouchPhase::Began}};
        game.world().RunFrame();
        input.BeginFrame();
        input.touches[0].phase = TouchPhase::Ended;
        game.world().RunFrame();
    }
    bool PopupShown() { return game.Object("Canvas/SafeArea/PopupUnequip").IsActiveSelf(); }
    std::string Remembered()
    {
        EquippableItem* item = controller->ItemToUnequip();
        return item ? item->GetSceneObject().GetName() : "-";
    }
};

TEST_F(TapTest, TheFrontmostRemovableWornItemIsAskedAbout)
{
    TapWorld(0, 1.4f); // the t-shirt (order 5) lies over the skin (order 0)
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Remembered(), "Red T-Shirt(Clone)");
    EXPECT_EQ(game.Object("Canvas/SafeArea/PopupUnequip/Window/ItemImage").GetComponent<Image>()->sprite->name, "tshirt_red");

    controller->OnUnequipItemA(false);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Remembered(), "-");
    EXPECT_TRUE(controller->HasItemPrefabEquipped(Template("Red T-Shirt")));

    TapWorld(0, 1.4f);
    controller->OnUnequipItemA(true);
    EXPECT_FALSE(controller->HasItemPrefabEquipped(Template("Red T-Shirt")));
    game.Frames(1);
    EXPECT_THROW(game.Object("Doll/Red T-Shirt(Clone)"), std::runtime_error) << "the displayed copy is destroyed";
}

TEST_F(TapTest, NoQuestionForEmptySpaceSkinOrTheUi)
{
    TapWorld(5, 0); // nothing there
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Remembered(), "-");
    TapWorld(1.4f, -3); // only the skin, which can't be empty
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Remembered(), "Skin Light(Clone)") << "remembered at every touch-down anyway";
    // The item panel lies over the doll's feet on screen: its touch never reaches the scene.
    Rect panel = game.Object("Canvas/SafeArea/ItemPanel").GetComponent<RectTransform>()->GetScreenRect();
    Input& input = game.world().input;
    input.BeginFrame();
    input.touches = {{0, {panel.x + panel.width / 2, panel.y + 5}, TouchPhase::Began}};
    game.world().RunFrame();
    EXPECT_EQ(Remembered(), "Skin Light(Clone)");
}

TEST_F(TapTest, WhileThePopupIsUpTouchesDoNotReachTheScene)
{
    TapWorld(0, 1.4f);
    TapWorld(0, 3.8f); // the hair: the popup's backdrop takes the touch
    EXPECT_EQ(Remembered(), "Red T-Shirt(Clone)");
}

TEST(TapWithoutBackdropTest, AnAnswerAppliesToTheItemRememberedWhenItIsGiven)
{
    // A popup that lets touches through: the latest touch-down decides.
    TestSupport::Game game;
    Json scene = Json::parse(TestSupport::ReadFile(DRESSUP_TEST_DIR "/scenes/screen.json"));
    ComponentOf(scene, "camera", "GameDressUp")["cameraTransitionDurationSec"] = 0;
    ComponentOf(scene, "popup_unequip", "Image")["raycastTarget"] = false;
    game.Load(scene.dump());
    auto* controller = game.world().FindObjectOfType<GameDressUp>();
    auto tap = [&](float x, float y) {
        Vector3 s = game.Object("Main Camera").GetComponent<Camera>()->WorldToScreenPoint({x, y, 0});
        game.world().input.BeginFrame();
        game.world().input.touches = {{0, {s.x, s.y}, TouchPhase::Began}};
        game.world().RunFrame();
    };
    auto worn = [&](const std::string& name) {
        return controller->HasItemPrefabEquipped(game.Object(name).GetComponent<EquippableItem>());
    };
    tap(0, 1.4f);
    EXPECT_EQ(controller->ItemToUnequip()->GetSceneObject().GetName(), "Red T-Shirt(Clone)");
    tap(0, 3.8f); // the hair, while the popup is still up
    EXPECT_EQ(controller->ItemToUnequip()->GetSceneObject().GetName(), "Hair Bob(Clone)");
    controller->OnUnequipItemA(true);
    EXPECT_FALSE(worn("Hair Bob"));
    EXPECT_TRUE(worn("Red T-Shirt"));
}

TEST_F(TapTest, ResetRestoresTheDefaultsTheFirstListAndItsFirstGroup)
{
    Press(GroupButton(5));
    Press(ItemButton(0)); // the skirt
    TapWorld(0, -1.0f);   // the skirt lies over the jeans
    ASSERT_TRUE(PopupShown());
    Press(game.Object("Canvas/SafeArea/BtnReset"));
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(controller->HasItemPrefabEquipped(Template("Pink Skirt")));
    EXPECT_TRUE(controller->HasItemPrefabEquipped(Template("Red T-Shirt")));
    EXPECT_EQ(controller->SelectedItemGroupIndex(), 0);
    EXPECT_EQ(Remembered(), "Pink Skirt(Clone)") << "a reset leaves the remembered item";
    game.Frames(1);
    EXPECT_EQ(game.Object("Doll").ChildCount(), 5u) << "every displayed item made anew, the old ones gone";
}

} // namespace
