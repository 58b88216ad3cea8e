// The catalogue and the outfit rules of the dress-up controller.
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "dressup/GameDressUp.h"
#include "platform/graphics/SpriteRenderer.h"

using namespace Platform;
using namespace Tovi::SlotDecorator;
using Json = nlohmann::json;

namespace {

// A scene with a doll, one list of one group holding `items`: {id, slots}.
Json OutfitScene(const std::vector<std::pair<std::string, std::vector<std::string>>>& items,
                 const std::vector<std::string>& defaults, const std::vector<std::string>& cantBeEmpty)
{
    // The tests edit this JSON by index, so its order matters: the renderer is component 1 of a
    // template, and the camera is component 0 of object 0.
    Json templates = Json::array();
    Json ids = Json::array();
    // Stacks the templates one unit apart: the first stands at y = 0, the third at y = 2. This
    // lets a test tell from a copy's position which template it was placed by.
    float y = 0;
    for (const auto& [id, slots] : items) {
        // The JSON library turns a braced list into an object when all its elements are pairs that
        // start with a string, and into an array otherwise. The extra level of braces around the
        // components keeps them an array of objects.
        templates.push_back({{"id", id},
                             {"name", id},
                             {"position", {0, y, 0}},
                             {"components",
                              {{{"type", "EquippableItem"}, {"neededSlots", slots}},
                               {{"type", "SpriteRenderer"}, {"sprite", "big"}},
                               {{"type", "BoxCollider2D"}}}}});
        // The group refers to its items by id, in the same order as the templates.
        ids.push_back(id);
        y += 1;
    }
    // The doll stands at (5, 5), away from the column of templates at x = 0, so a copy placed
    // relative to the doll would end up somewhere else than its template.
    return {{"sprites", {{{"name", "big"}, {"texture", "sprites/doll.svg"}, {"rect", {0, 0, 100, 100}}}}},
            {"objects",
             {{{"name", "Camera"},
               {"position", {0, 0, -10}},
               {"components",
                {{{"type", "Camera"}},
                 {{"type", "TouchScreen"}},
                 {{"type", "GameDressUp"},
                  {"itemGroupsLists", {"list"}},
                  {"itemsEquippedByDefault", defaults},
                  {"slotsThatCantBeEmpty", cantBeEmpty},
                  {"doll", "doll"}}}}},
              {{"id", "doll"}, {"name", "Doll"}, {"position", {5, 5, 0}}},
              {{"id", "list"},
               {"name", "List"},
               {"components", {{{"type", "EquippableItemGroupList"}, {"icon", "big"}, {"groups", {"group"}}}}},
               {"children", {{{"id", "group"}, {"name", "Group"}, {"components", {{{"type", "EquippableItemGroup"}, {"icon", "big"}, {"items", ids}}}}}}}}}},
            {"templates", templates}};
}

class OutfitTest : public ::testing::Test {
protected:
    TestSupport::Game game;
    TestSupport::LogCapture log;
    // Belongs to the world and is set by Load, so a test has to call Load before it uses the
    // controller or Worn.
    GameDressUp* controller = nullptr;

    void Load(const Json& scene)
    {
        game.Load(scene.dump());
        controller = game.world().FindObjectOfType<GameDressUp>();
        ASSERT_NE(controller, nullptr);
    }
    // Gives the template, which is what the controller's equip and toggle calls take. The copy on
    // the doll has "(Clone)" after its name and is reached through DisplayedItemOf.
    EquippableItem* Item(const std::string& name) { return game.Object(name).GetComponent<EquippableItem>(); }
    // Slot by slot, the template worn there ("-" for none).
    std::string Worn(std::initializer_list<Slot> slots)
    {
        std::string out;
        for (Slot s : slots) {
            // The controller answers with the template, so the names here carry no "(Clone)". An
            // item that needs several slots is named once for each slot asked about: a suit gives
            // "suit suit".
            const EquippableItem* item = controller->WornInSlot(s);
            // The space goes in front of a name once there is something before it, so the result
            // has none at either end.
            out += (out.empty() ? "" : " ") + (item ? item->GetSceneObject().GetName() : std::string("-"));
        }
        return out;
    }
    // Copies that were taken off still count until the frame ends, so tests run a frame before
    // they compare this number.
    size_t DollChildren() { return game.Object("Doll").ChildCount(); }
};

TEST_F(OutfitTest, ResetWearsTheDefaultsInOrderAsCopiesUnderTheDoll)
{
    // Two defaults share the hat slot: the later one wins.
    Load(OutfitScene({{"skin", {"Skin"}}, {"cap", {"Hat"}}, {"beret", {"Hat"}}}, {"skin", "cap", "beret"}, {"Skin"}));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Worn({Slot::Skin, Slot::Hat}), "skin beret");
    // The cap was put on second and the beret third. Both need the hat slot, so the cap had to go.
    EXPECT_FALSE(controller->HasItemPrefabEquipped(Item("cap")));
    // Three copies were made during the load. The cap's is destroyed when a frame ends, which
    // leaves the skin and the beret.
    game.Frames(1);
    ASSERT_EQ(DollChildren(), 2u) << "the replaced default's copy is gone at the end of the frame";
    EquippableItem* shown = controller->DisplayedItemOf(Item("beret"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSceneObject().GetName(), "beret(Clone)");
    EXPECT_EQ(shown->GetSceneObject().GetParent()->GetName(), "Doll");
    // The beret is the third template, so both positions should be (0, 2, 0), although the copy's
    // parent stands at (5, 5, 0).
    EXPECT_EQ(shown->GetSceneObject().GetPosition(), Item("beret")->GetSceneObject().GetPosition())
        << "placed where the template stands, whatever the doll's position";
    EXPECT_TRUE(controller->HasDisplayedItemEquipped(shown));
    EXPECT_FALSE(controller->HasDisplayedItemEquipped(Item("beret"))) << "a template is not a displayed item";
}

TEST_F(OutfitTest, WearingOneSlotOfAMultiSlotItemTakesAllOfItOff)
{
    Load(OutfitScene({{"dress", {"Shirt", "Skirt"}}, {"blouse", {"Shirt"}}, {"skin", {"Skin"}}, {"suit", {"Skin", "Pants"}}},
                     {"dress", "skin"}, {"Skin"}));
    // The blouse needs just the shirt slot, but the dress that held it comes off whole. The skirt
    // slot is left empty rather than half worn.
    controller->ToggleItemEquippedState(Item("blouse"));
    EXPECT_EQ(Worn({Slot::Shirt, Slot::Skirt}), "blouse -");
    // A slot that can't be empty only blocks taking off without a replacement.
    controller->ToggleItemEquippedState(Item("suit"));
    EXPECT_EQ(Worn({Slot::Skin, Slot::Pants}), "suit suit");
    // The same rule the other way round: the skin takes one slot back from the suit, and the
    // trousers go with it.
    controller->ToggleItemEquippedState(Item("skin"));
    EXPECT_EQ(Worn({Slot::Skin, Slot::Pants}), "skin -");
}

TEST_F(OutfitTest, ToggleTakesOffOnlyWhatMayBeEmpty)
{
    Load(OutfitScene({{"skin", {"Skin"}}, {"hat", {"Hat"}}}, {"skin", "hat"}, {"Skin"}));
    game.Frames(1);
    // Kept for comparison with the later copy. No frame runs between here and the second copy, so
    // the first object still exists and its address can't be reused for the new one.
    EquippableItem* firstCopy = controller->DisplayedItemOf(Item("hat"));

    // Skin is listed among the slots that can't be empty and nothing replaces it, so this toggle
    // changes nothing.
    controller->ToggleItemEquippedState(Item("skin"));
    EXPECT_EQ(Worn({Slot::Skin}), "skin") << "stays on";

    controller->ToggleItemEquippedState(Item("hat"));
    EXPECT_EQ(Worn({Slot::Hat}), "-");
    EXPECT_EQ(controller->DisplayedItemOf(Item("hat")), nullptr) << "none at once, destroyed at the frame's end";
    EXPECT_FALSE(controller->HasDisplayedItemEquipped(firstCopy));
    controller->ToggleItemEquippedState(Item("hat"));
    EquippableItem* secondCopy = controller->DisplayedItemOf(Item("hat"));
    ASSERT_NE(secondCopy, nullptr);
    EXPECT_NE(secondCopy, firstCopy);
    game.Frames(1);
    // One copy each of the skin and the hat: the first hat copy went when the frame ended.
    EXPECT_EQ(DollChildren(), 2u);
}

TEST_F(OutfitTest, EquippingAWornItemMakesANewCopyAndUnequipDisplayedFindsOnlyLiveCopies)
{
    Load(OutfitScene({{"skin", {"Skin"}}, {"hat", {"Hat"}}}, {"skin", "hat"}, {"Skin"}));
    EquippableItem* before = controller->DisplayedItemOf(Item("hat"));
    // Unlike a toggle, this call leaves a worn item on. It replaces the copy, so a pointer taken
    // before it no longer stands for the displayed item.
    controller->EquipItemPrefab(Item("hat"));
    EXPECT_EQ(Worn({Slot::Hat}), "hat");
    EXPECT_NE(controller->DisplayedItemOf(Item("hat")), before);

    // This test runs no frame of its own, so the old copy has not been destroyed yet and can still
    // be passed in.
    controller->UnequipDisplayedItem(before); // an old copy no longer counts
    EXPECT_EQ(Worn({Slot::Hat}), "hat");
    // Null must be accepted and must leave the outfit alone, which the next line depends on: the
    // hat still has a displayed copy to take off.
    controller->UnequipDisplayedItem(nullptr);
    controller->UnequipDisplayedItem(controller->DisplayedItemOf(Item("hat")));
    EXPECT_EQ(Worn({Slot::Hat}), "-");
}

TEST_F(OutfitTest, BackKeyQuits)
{
    Load(OutfitScene({{"skin", {"Skin"}}}, {"skin"}, {}));
    // Frames without the key must not quit, so that the check at the end proves the key did it.
    game.Frames(2);
    EXPECT_FALSE(game.app().IsQuitRequested());
    // The key goes in after BeginFrame, which opens the input of the new frame, and before
    // RunFrame, in which the controller can see it.
    game.world().input.BeginFrame();
    game.world().input.keysDown.push_back(KeyCode::Escape);
    game.world().RunFrame();
    EXPECT_TRUE(game.app().IsQuitRequested());
}

// ---- catalogue -----------------------------------------------------------------------------

class CatalogueTest : public ::testing::Test {
protected:
    TestSupport::Game game;
    // Sets just the rectangle, whose width and height are what decides whether a picture is small.
    std::shared_ptr<Sprite> SpriteOf(float w, float h)
    {
        auto s = std::make_shared<Sprite>();
        s->rect = {0, 0, w, h};
        return s;
    }
};

TEST_F(CatalogueTest, GetIconPrefersTheIconSpriteAndTellsSmallPictures)
{
    World& w = game.world();
    SceneObject& item = w.CreateTemplate("Item");
    auto& equippable = w.AddComponent<EquippableItem>(item);
    SceneObject& inactive = w.CreateTemplate("Hidden", &item);
    inactive.SetActive(false);
    // At 10 x 10 this would be reported as small if the search took inactive objects into account,
    // so the false result below shows that it was passed over.
    auto& hiddenRenderer = w.AddComponent<SpriteRenderer>(inactive);
    hiddenRenderer.sprite = SpriteOf(10, 10);

    std::shared_ptr<Sprite> sprite;
    Colour colour = Colour::White();
    // The return value says whether the picture is small. The picture and its tint come back
    // through the two arguments, which are null and white when none is found.
    EXPECT_FALSE(equippable.GetIcon(sprite, colour)) << "renderers on inactive objects don't count";
    EXPECT_EQ(sprite, nullptr);
    EXPECT_EQ(colour, Colour::White());

    SceneObject& shown = w.CreateTemplate("Shown", &item);
    auto& renderer = w.AddComponent<SpriteRenderer>(shown);
    renderer.color = {1, 0, 0, 1};
    struct SizeCase {
        float w, h;
        bool small;
    };
    // A picture is small when both sides are under 50: 49 x 49 passes, while a single side of 50
    // is enough to fail, as in 50 x 10 and 10 x 50.
    for (SizeCase c : {SizeCase{49, 49, true}, {50, 10, false}, {10, 50, false}, {200, 300, false}}) {
        renderer.sprite = SpriteOf(c.w, c.h);
        EXPECT_EQ(equippable.GetIcon(sprite, colour), c.small) << c.w << "x" << c.h;
        EXPECT_EQ(sprite, renderer.sprite);
        EXPECT_EQ(colour, renderer.color);
    }
    renderer.sprite = nullptr;
    EXPECT_FALSE(equippable.GetIcon(sprite, colour)) << "a missing sprite is not small";

    // Set while the renderer is still there with its red tint, so the blue that comes back can
    // have come from the item alone.
    equippable.iconSprite = SpriteOf(20, 20);
    equippable.iconColor = {0, 0, 1, 1};
    EXPECT_TRUE(equippable.GetIcon(sprite, colour));
    EXPECT_EQ(sprite, equippable.iconSprite);
    EXPECT_EQ(colour, (Colour{0, 0, 1, 1})) << "the renderer's tint is ignored";
}

TEST_F(CatalogueTest, SpriteMapsToTheNearestItemUpItsParents)
{
    World& w = game.world();
    SceneObject& item = w.CreateObject("Item");
    auto& equippable = w.AddComponent<EquippableItem>(item);
    SceneObject& middle = w.CreateObject("Middle", &item);
    SceneObject& leaf = w.CreateObject("Leaf", &middle);
    auto& renderer = w.AddComponent<SpriteRenderer>(leaf);
    auto& loose = w.AddComponent<SpriteRenderer>(w.CreateObject("Loose"));
    // The search climbs from the leaf past the middle object, which has no item, to the one that
    // has it. With no item on the way up, or with no sprite renderer given, the answer is null.
    EXPECT_EQ(EquippableItem::GetEquippableItemToWhichSpriteBelongs(&renderer), &equippable);
    EXPECT_EQ(EquippableItem::GetEquippableItemToWhichSpriteBelongs(&loose), nullptr);
    EXPECT_EQ(EquippableItem::GetEquippableItemToWhichSpriteBelongs(nullptr), nullptr);
}

TEST_F(CatalogueTest, MissingGroupArraysBehaveAsEmpty)
{
    TestSupport::LogCapture log;
    // The controller is given neither default items nor slots that can't be empty, and the list
    // has no groups. These arrays are left out altogether, not written as empty ones.
    game.Load(R"({"sprites": [{"name": "s", "texture": "sprites/doll.svg", "rect": [0, 0, 10, 10]}],
      "objects": [{"name": "Camera", "components": [{"type": "Camera"}, {"type": "TouchScreen"},
          {"type": "GameDressUp", "itemGroupsLists": ["empty"], "doll": "doll"}]},
        {"id": "doll", "name": "Doll"},
        {"id": "empty", "name": "Empty", "components": [{"type": "EquippableItemGroupList", "icon": "s"}]}]})");
    auto* controller = game.world().FindObjectOfType<GameDressUp>();
    // With no group to select, the index is -1, and loading must not log an error about it.
    EXPECT_EQ(controller->SelectedItemGroupIndex(), -1);
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace

namespace {

// Two worn items under one point, and a collider without a renderer over them.
TEST_F(OutfitTest, TheFrontmostRendererUnderTheFingerDecidesAndTiesGoToTheFirstCollider)
{
    Json scene = OutfitScene({{"skin", {"Skin"}}, {"veil", {"Hat"}}, {"scarf", {"Scarf"}}, {"belt", {"Belt"}}},
                             {"skin", "veil", "scarf", "belt"}, {"Skin"});
    // All at the origin, one renderer each: the skin behind, veil and scarf level, the belt
    // in front without a renderer on its collider's object.
    for (auto& t : scene["templates"]) {
        // Undoes the stacking from OutfitScene, so that one touch reaches all four colliders.
        t["position"] = {0, 0, 0};
        std::string id = t["id"];
        t["components"][1]["sortingOrder"] = id == "skin" ? 0 : 5;
        // Done after the sorting order is written, because that line needs component 1 to be the
        // renderer. Once it is erased, index 1 is the collider.
        if (id == "belt") t["components"].erase(1);
    }
    scene["objects"][0]["components"][0]["orthographicSize"] = 5;
    Load(scene);
    auto tapAt = [&](float x, float y) {
        Vector3 s = game.Object("Camera").GetComponent<Camera>()->WorldToScreenPoint({x, y, 0});
        game.world().input.BeginFrame();
        game.world().input.touches = {{0, {s.x, s.y}, TouchPhase::Began}};
        game.world().RunFrame();
        game.world().input.BeginFrame();
        // Changes the phase of the touch set above, so it depends on BeginFrame leaving the list
        // of touches in place.
        game.world().input.touches[0].phase = TouchPhase::Ended;
        game.world().RunFrame();
    };
    tapAt(0.1f, 0.1f);
    ASSERT_NE(controller->ItemToUnequip(), nullptr);
    EXPECT_EQ(controller->ItemToUnequip()->GetSceneObject().GetName(), "veil(Clone)")
        << "veil and scarf tie; the veil's collider is listed first, the belt has no renderer";
    // True is the "yes" to the question. It takes off the item that was asked about and leaves the
    // scarf, which lay level with it.
    controller->OnUnequipItemA(true);
    EXPECT_FALSE(controller->HasItemPrefabEquipped(Item("veil")));
    EXPECT_TRUE(controller->HasItemPrefabEquipped(Item("scarf")));
}

TEST_F(OutfitTest, ResetTakesAMultiSlotItemOffOnceAndMakesEveryCopyAnew)
{
    Load(OutfitScene({{"mask", {"Glasses", "Eyebrows"}}, {"skin", {"Skin"}}}, {"mask", "skin"}, {"Skin"}));
    // Compared by address after the reset. No frame runs in between, so the old copy still takes
    // up its memory and the new one must differ.
    EquippableItem* maskCopy = controller->DisplayedItemOf(Item("mask"));
    controller->OnBtnResetPressed();
    EXPECT_EQ(Worn({Slot::Glasses, Slot::Eyebrows, Slot::Skin}), "mask mask skin");
    EXPECT_NE(controller->DisplayedItemOf(Item("mask")), maskCopy);
    game.Frames(1);
    // Three slots are filled by two items. A mask copied once per slot, or an old copy left
    // behind, would raise the count.
    EXPECT_EQ(DollChildren(), 2u);
}

} // namespace
