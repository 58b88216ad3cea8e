// Scene files: what loads, and the one message that each kind of bad input gives.
#include <random>

#include "TestSupport.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"

namespace {

struct BadScene {
    const char* name;
    std::string json;
    std::string message;
};

const std::string Sprites = R"("sprites": [{"name": "s", "texture": "sprites/doll.svg", "rect": [0, 0, 10, 10]}])";

TEST(SceneLoaderTest, BadInputStopsWithOneMessageNamingWhereAndWhat)
{
    const std::vector<BadScene> cases = {
        {"syntax error", R"({"objects": [)", "test.json: parse error at line 1, column 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"not an object", "[]", "test.json: expected a JSON object with \"objects\", got []"},
        {"unknown component", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Wobble"}]}]}]})",
         "test.json: object \"A/B\", component 0: unknown component type \"Wobble\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Camera", "zoom": 2}]}]})",
         "test.json: object \"A\", component Camera: unknown field \"zoom\""},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})",
         "test.json: object \"A\", component Camera, field \"orthographicSize\": expected a number, got \"big\""},
        {"run-time field", R"({"objects": [{"name": "A", "components": [{"type": "GameDressUp", "selectedItemGroupIndex": 2}]}]})",
         "test.json: object \"A\", component GameDressUp, field \"selectedItemGroupIndex\": run-time state, not set in scene files"},
        {"missing id", R"({"objects": [{"name": "A", "components": [{"type": "GameDressUp", "doll": "nobody"}]}]})",
         "test.json: object \"A\", component GameDressUp, field \"doll\": expected the id of an object, but no SceneObject has id \"nobody\""},
        {"id of the wrong kind", R"({"objects": [{"id": "a", "name": "A", "components": [{"type": "GameDressUp", "itemGroupsLists": ["a"]}]}]})",
         "test.json: object \"A\", component GameDressUp, field \"itemGroupsLists\": element 0: expected the id of a EquippableItemGroupList, but no EquippableItemGroupList has id \"a\""},
        {"unknown enum value", R"({"templates": [{"name": "T", "components": [{"type": "EquippableItem", "neededSlots": ["Hat", "Tail"]}]}]})",
         "test.json: object \"T\", component EquippableItem, field \"neededSlots\": element 1: expected a value of Slot, got \"Tail\""},
        {"slot count is not a slot", R"({"templates": [{"name": "T", "components": [{"type": "EquippableItem", "neededSlots": [59]}]}]})",
         "test.json: object \"T\", component EquippableItem, field \"neededSlots\": element 0: expected a value of Slot, got 59"},
        {"unknown sprite", "{" + Sprites + R"(, "templates": [{"name": "T", "components": [{"type": "SpriteRenderer", "sprite": "t"}]}]})",
         "test.json: object \"T\", component SpriteRenderer, field \"sprite\": expected the name of a sprite, but there is no sprite \"t\""},
        {"texture outside the content", R"({"sprites": [{"name": "s", "texture": "../../etc/passwd"}]})",
         "test.json: sprite \"s\", \"texture\": expected a relative path inside the content folder, got \"../../etc/passwd\""},
        {"texture without a path", R"({"textures": [{"name": "sky"}]})", "test.json: texture \"sky\": expected a \"path\""},
        {"material with an unknown texture", R"({"materials": [{"name": "m", "textures": {"_FrontTex": "none"}}]})",
         "test.json: material \"m\", \"textures\": \"_FrontTex\": expected the name of a texture, got \"none\""},
        {"clip of no length", R"({"clips": [{"name": "song", "path": "audio/song.ogg", "length": 0}]})",
         "test.json: clip \"song\", \"length\": expected seconds above 0, got 0"},
        {"cycle", R"({"objects": [{"id": "a", "name": "A", "parent": "b"}, {"id": "b", "name": "B", "parent": "a"}]})",
         "test.json: object \"B\", \"parent\": the parent \"a\" makes a cycle in the hierarchy"},
        {"parent missing", R"({"objects": [{"id": "a", "name": "A", "parent": "z"}]})",
         "test.json: object \"A\", \"parent\": expected the id of an object, but no object has id \"z\""},
        {"duplicate id", R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B"}]})",
         "test.json: object \"B\", \"id\": the id \"a\" is used twice"},
        {"object without name", R"({"objects": [{"id": "a"}]})", "test.json: objects[0]: expected a \"name\" text, got none"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         "test.json: object \"A\", \"colour\": unknown key (expected id, name, tag, active, position, scale, rotation, parent, components, children)"},
        {"bad position", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "test.json: object \"A\", \"position\": expected [x, y, z], got [1,2]"},
        {"integer too big", R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "sortingOrder": 3000000000}]}]})",
         "test.json: object \"A\", component SpriteRenderer, field \"sortingOrder\": expected a whole number that fits, got 3000000000"},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::Game game;
        size_t before = Platform::Object::LiveCount();
        EXPECT_EQ(game.TryLoad(c.json), c.message);
        EXPECT_EQ(Platform::Object::LiveCount(), before) << "nothing of the failed file stays";
    }
}

TEST(SceneLoaderTest, LoadsNestedAndFlatHierarchiesWithTemplatesUnplaced)
{
    TestSupport::Game game;
    game.Load("{" + Sprites + R"(,
      "objects": [{"id": "a", "name": "A", "tag": "Player", "position": [1, 2, 3], "active": false,
                   "children": [{"name": "Kid", "scale": [2, 2, 1]}]},
                  {"name": "Late", "parent": "a", "components": [{"type": "SpriteRenderer", "sprite": "s", "sortingOrder": -2,
                    "color": "#FF000080", "enabled": false}]}],
      "templates": [{"name": "T", "components": [{"type": "Camera"}]}]})");
    Platform::World& w = game.world();
    Platform::SceneObject& a = game.Object("A");
    EXPECT_EQ(a.GetTag(), "Player");
    EXPECT_FALSE(a.IsActiveSelf());
    EXPECT_EQ(game.Object("A/Kid").localScale, (Platform::Vector3{2, 2, 1}));
    auto* renderer = game.Object("A/Late").GetComponent<Platform::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_EQ(renderer->sortingOrder, -2);
    EXPECT_NEAR(renderer->color.a, 128 / 255.0, 1e-6);
    EXPECT_FALSE(renderer->IsAwake()) << "inactive: created when first activated";
    EXPECT_EQ(w.FindObjectOfType<Platform::Camera>(true), nullptr) << "templates are not in the scene";
    EXPECT_TRUE(game.Object("T").IsTemplate());
}

// Damaged copies of the shipped scene never crash the loader.
TEST(SceneLoaderTest, SurvivesDamagedCopiesOfTheShippedScene)
{
    TestSupport::LogCapture quiet;
    Platform::Log::SetStandardErrorEnabled(false);
    const std::string original = TestSupport::ReadFile(DressUpApp::ShippedScene());
    ASSERT_FALSE(original.empty());
    std::mt19937 random(7);
    for (int round = 0; round < 150; ++round) {
        std::string damaged = original;
        int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = random() % damaged.size();
            switch (random() % 3) {
            case 0: damaged[at] = char(" \"{}[],:0-9ntfa"[random() % 16]); break;
            case 1: damaged.erase(at, 1 + random() % 30); break;
            case 2: damaged.resize(at); break;
            }
        }
        TestSupport::Game game;
        (void)game.TryLoad(damaged);
        game.Frames(2);
    }
    Platform::Log::SetStandardErrorEnabled(true);
}

} // namespace
