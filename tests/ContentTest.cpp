// The shipped catalogue: what a slip in scripts/make_scene.py or in the art would break.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "TestSupport.h"
#include "dressup/DollLife.h"
#include "dressup/GameDressUp.h"
#include "platform/graphics/SpriteRenderer.h"

using namespace Platform;
using namespace Tovi::SlotDecorator;
using Json = nlohmann::json;

namespace {

// Runs checks against the scene the program ships, held in two forms: the parsed JSON, for rules
// about ids, files and sizes, and a running game, for rules about live objects. SetUp fills both
// from one text, runs three frames and looks up the controller. Tests then compare the item
// templates with what the controller's lists offer, or change the outfit and step frames to watch
// the result.
class ContentTest : public ::testing::Test {
protected:
    // Declared ahead of game, so it is constructed first and destroyed last, and exists while the
    // scene loads.
    TestSupport::LogCapture log;
    TestSupport::Game game;
    Json scene;
    GameDressUp* controller = nullptr;

    void SetUp() override
    {
        std::string text = TestSupport::ReadFile(DressUpApp::ShippedScene());
        scene = Json::parse(text);
        game.Load(text);
        game.Frames(3);
        controller = game.world().FindObjectOfType<GameDressUp>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may
        // dereference controller without a check.
        ASSERT_NE(controller, nullptr);
    }

    std::vector<EquippableItem*> Templates()
    {
        std::vector<EquippableItem*> found;
        for (const auto& t : game.world().Templates())
            if (auto* item = t->GetComponent<EquippableItem>()) found.push_back(item);
        return found;
    }

    // Flattens the lists in order. A group that stands in two lists comes out twice, which the
    // icon test then reports as a shared icon.
    std::vector<EquippableItemGroup*> OfferedGroups() const
    {
        std::vector<EquippableItemGroup*> found;
        for (const auto& list : controller->itemGroupsLists)
            for (const auto& group : list->groups) found.push_back(group.Get());
        return found;
    }
};

TEST_F(ContentTest, LoadsAndRunsWithoutAnyCheckMessage)
{
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
}

TEST_F(ContentTest, IsBigEnoughAndEveryGroupHasItsOwnIcon)
{
    std::set<Slot> slots;
    for (EquippableItem* item : Templates()) slots.insert(item->neededSlots.begin(), item->neededSlots.end());
    EXPECT_GE(Templates().size(), 120u);
    EXPECT_GE(slots.size(), 30u);
    EXPECT_GE(controller->itemGroupsLists.size(), 2u);
    std::vector<EquippableItemGroup*> groups = OfferedGroups();
    EXPECT_GE(groups.size(), 12u);
    std::set<std::string> icons;
    for (EquippableItemGroup* group : groups) {
        // Fatal, because the next line dereferences the icon.
        ASSERT_NE(group->icon, nullptr) << group->GetSceneObject().GetName();
        // insert().second is false when the texture is already in the set. Textures are compared,
        // not sprites, so two sprites cut from one texture count as shared.
        EXPECT_TRUE(icons.insert(group->icon->texture).second) << group->GetSceneObject().GetName() << " shares its icon";
    }
}

TEST_F(ContentTest, EveryItemHasValidSlotsAndIsOfferedByAGroupOfAList)
{
    // Compared by address: a group has to refer to the template itself, not to an equal copy.
    std::set<const EquippableItem*> offered;
    for (EquippableItemGroup* group : OfferedGroups())
        for (const auto& item : group->items) offered.insert(item.Get());
    size_t locked = 0;
    for (EquippableItem* item : Templates()) {
        const std::string& name = item->GetSceneObject().GetName();
        EXPECT_FALSE(item->neededSlots.empty()) << name;
        std::set<Slot> own;
        for (Slot s : item->neededSlots) {
            EXPECT_LT(size_t(s), SlotCount) << name;
            EXPECT_TRUE(own.insert(s).second) << name << " names a slot twice";
        }
        // Locked items included: one that no group offers could never be unlocked.
        EXPECT_TRUE(offered.count(item)) << name << " is in no group of any list";
        locked += item->locking;
    }
    EXPECT_GT(locked, 0u);
    // The other direction: OfferedGroups starts from the lists, so a group left out of them would
    // go unnoticed above.
    for (EquippableItemGroup* group : game.world().FindObjectsOfType<EquippableItemGroup>(true)) {
        auto groups = OfferedGroups();
        EXPECT_NE(std::find(groups.begin(), groups.end(), group), groups.end()) << group->GetSceneObject().GetName() << " is in no list";
    }
}

TEST_F(ContentTest, TheDefaultsFillEverySlotThatCantBeEmptyOnceAndDontClash)
{
    std::map<std::string, std::vector<std::string>> slotsOf;
    for (const Json& t : scene["templates"])
        for (const Json& c : t["components"])
            if (c["type"] == "EquippableItem") slotsOf[t["id"]] = c["neededSlots"].get<std::vector<std::string>>();
    // Points into scene, so scene must not change while it is used. The search covers top-level
    // objects, not their children.
    const Json* config = nullptr;
    for (const Json& o : scene["objects"])
        if (o.contains("components"))
            for (const Json& c : o["components"])
                if (c["type"] == "GameDressUp") config = &c;
    ASSERT_NE(config, nullptr);

    std::map<std::string, int> filled;
    for (const Json& id : (*config)["itemsEquippedByDefault"]) {
        // Has to come before slotsOf[id], which would add an empty slot list for an unknown id and
        // let the loop below pass without checking anything.
        ASSERT_TRUE(slotsOf.count(id)) << id;
        // The first default in a slot raises its count to 1 and passes; a second raises it to 2
        // and fails, naming the later item.
        for (const std::string& slot : slotsOf[id]) EXPECT_EQ(++filled[slot], 1) << id << " takes " << slot << " from another default";
    }
    // A slot that no default takes is created here with count 0, so it fails as well.
    for (const Json& slot : (*config)["slotsThatCantBeEmpty"]) EXPECT_EQ(filled[slot], 1) << slot;
    for (Slot slot : controller->slotsThatCantBeEmpty) EXPECT_NE(controller->WornInSlot(slot), nullptr) << int(slot);
}

TEST_F(ContentTest, FaceAndMakeUpIconsAreSmallSoTheyShowAtHalfSize)
{
    // Not the eye shapes: their icons show both eyes large, so that the three shapes tell apart.
    const std::set<Slot> face = {Slot::Irises, Slot::Lashes, Slot::Eyebrows, Slot::Lips, Slot::Cheeks, Slot::Eyeshades};
    size_t checked = 0;
    for (EquippableItem* item : Templates()) {
        // The first slot decides whether an item counts as face or make-up. front() needs a
        // non-empty list, a rule EveryItemHasValidSlotsAndIsOfferedByAGroupOfAList checks.
        if (!face.count(item->neededSlots.front())) continue;
        std::shared_ptr<Sprite> icon;
        Colour colour = Colour::White();
        EXPECT_TRUE(item->GetIcon(icon, colour)) << item->GetSceneObject().GetName();
        ++checked;
    }
    // Without this the test would pass if no item matched the face slots.
    EXPECT_GT(checked, 0u);
}

TEST_F(ContentTest, EverySpriteIsAFileOfTheSizeItsRectangleSays)
{
    // Width and height must stand side by side in this order as bare numbers: "120" matches,
    // "120px" or "100%" does not. The RE delimiter is needed because the pattern itself contains
    // )", which would end a plain raw string.
    const std::regex size(R"RE(width="([\d.]+)" height="([\d.]+)")RE");
    for (const Json& s : scene["sprites"]) {
        std::string path = std::string(DRESSUP_CONTENT_DIR) + "/" + s["texture"].get<std::string>();
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        std::string svg = TestSupport::ReadFile(path);
        // Holds iterators into svg, so svg must stay alive and unchanged until the last use of m.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(svg, m, size)) << path;
        EXPECT_EQ(std::stof(m[1]), s["rect"][2].get<float>()) << path;
        EXPECT_EQ(std::stof(m[2]), s["rect"][3].get<float>()) << path;
    }
    for (const Json& t : scene["textures"]) {
        std::string path = std::string(DRESSUP_CONTENT_DIR) + "/" + t["path"].get<std::string>();
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

} // namespace

namespace {

TEST_F(ContentTest, ABackgroundTakesOffTheDecorationsThatDoNotBelongWithItAndKeepsAPlayersNewChoice)
{
    std::map<std::string, EquippableItem*> byId;
    for (EquippableItem* item : Templates()) byId[item->GetSceneObject().FileId()] = item;
    auto worn = [&](const char* id) { return controller->HasItemPrefabEquipped(byId.at(id)); };
    auto press = [&](const char* id) {
        controller->ToggleItemEquippedState(byId.at(id));
        game.Frames(1);
    };
    // The bedroom starts with its bunting and rug; the puppy goes anywhere outside.
    ASSERT_TRUE(worn("bg_bedroom") && worn("deco_bunting") && worn("deco_rug"));
    // Put on before the background changes, to show that the change spares it.
    press("deco_puppy");
    press("bg_beach");
    EXPECT_FALSE(worn("deco_bunting")) << "indoor bunting left on the beach";
    EXPECT_FALSE(worn("deco_rug")) << "the rug left on the beach";
    EXPECT_TRUE(worn("deco_puppy"));
    EXPECT_TRUE(worn("bg_beach"));
    // Copies of what came off go at the end of the frame; nothing of theirs stays on the doll.
    EXPECT_EQ(controller->DisplayedItemOf(byId.at("deco_rug")), nullptr);

    press("deco_rug"); // the player wants it there
    EXPECT_TRUE(worn("deco_rug"));
    // The player's choice held on the beach, but the next change of background clears the rug
    // again.
    press("bg_park");
    EXPECT_FALSE(worn("deco_rug"));
    EXPECT_TRUE(worn("deco_puppy") && worn("bg_park"));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ContentTest, TheDollBlinksNowAndThenAndHopsWithHerEyesShutWhenSomethingGoesOn)
{
    auto* life = game.world().FindObjectOfType<DollLife>();
    ASSERT_NE(life, nullptr);
    SceneObject& doll = *controller->doll;
    std::vector<SpriteRenderer*> lids;
    // A std::function, since a lambda held by auto could not call itself by name. It walks the
    // whole tree under the doll, and rfind with position 0 tests for a prefix.
    std::function<void(SceneObject&)> find = [&](SceneObject& o) {
        for (size_t i = 0; i < o.ChildCount(); ++i) {
            if (o.GetChild(i)->GetName().rfind("Lid", 0) == 0) lids.push_back(o.GetChild(i)->GetComponent<SpriteRenderer>());
            find(*o.GetChild(i));
        }
    };
    find(doll);
    ASSERT_EQ(lids.size(), 2u) << "both eyes have lids";
    // Twenty seconds of play: a few short blinks, the lids in the skin's colour while shut.
    const EquippableItem* skin = controller->WornInSlot(Slot::Skin);
    // skins and skinColours run in parallel: the index of the worn skin in the first picks its
    // colour from the second.
    auto skinAt = std::find_if(life->skins.begin(), life->skins.end(), [&](const auto& s) { return s.Get() == skin; });
    ASSERT_NE(skinAt, life->skins.end());
    Colour skinColour = life->skinColours[size_t(skinAt - life->skins.begin())];
    int blinks = 0, closedFrames = 0, longest = 0;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        game.Frames(1);
        bool shut = lids[0]->color.a > 0.5f;
        EXPECT_EQ(shut, lids[1]->color.a > 0.5f);
        if (shut) {
            // Counts a blink on its first shut frame: three shut frames in a row add 1 to blinks
            // and bring closedFrames to 3.
            blinks += closedFrames == 0;
            longest = std::max(longest, ++closedFrames);
            EXPECT_NEAR(lids[0]->color.r, skinColour.r, 1e-4) << "lids in the skin's colour";
        } else {
            closedFrames = 0;
        }
    }
    EXPECT_GE(blinks, 3);
    EXPECT_LE(blinks, 9) << "now and then, not a flutter";
    // At 60 frames a second, 12 frames are 0.2 seconds.
    EXPECT_LE(longest, 12) << "a blink is quick";

    // Something goes on: a hop up and back, the eyes shut in delight; taking it off is no hop.
    std::map<std::string, EquippableItem*> byId;
    for (EquippableItem* item : Templates()) byId[item->GetSceneObject().FileId()] = item;
    float highest = 0;
    bool shutDuringHop = false;
    controller->ToggleItemEquippedState(byId.at("hat_straw"));
    for (int frame = 0; frame < 30; ++frame) {
        game.Frames(1);
        highest = std::max(highest, doll.GetPosition().y);
        // Just the first 15 frames count, so the eyes must shut early in the hop; an ordinary
        // blink later on does not satisfy the check.
        shutDuringHop |= frame < 15 && lids[0]->color.a > 0.5f;
    }
    EXPECT_GT(highest, 0.05f);
    EXPECT_TRUE(shutDuringHop);
    EXPECT_NEAR(doll.GetPosition().y, 0, 1e-4) << "she lands where she stood";
    controller->ToggleItemEquippedState(byId.at("hat_straw"));
    // Cleared, or the height of the first hop would still be in it.
    highest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        game.Frames(1);
        highest = std::max(highest, doll.GetPosition().y);
    }
    EXPECT_EQ(highest, 0.0f) << "taking off is no reason to hop";
}

} // namespace
