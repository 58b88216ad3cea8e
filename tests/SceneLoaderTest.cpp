// Scene files: what loads, and the one message that each kind of bad input gives.
#include <random>

#include "TestSupport.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"

namespace {

// One input and the complete text it must be refused with. The name is shown when the case fails.
struct BadScene {
    const char* name;
    std::string json;
    std::string message;
};

// One member of a scene's top-level object, without the braces around it, so that a case can join
// it with other members.
const std::string Sprites = R"("sprites": [{"name": "s", "texture": "sprites/doll.svg", "rect": [0, 0, 10, 10]}])";

// `levels` objects named `name`, each the only child of the one before; the outermost and the
// innermost get keys of their own.
std::string NestedObjects(int levels, const std::string& name = "L", const std::string& outermostKeys = "",
                          const std::string& innermostKeys = "")
{
    std::string json;
    // Opens the levels from the outside in. With 2 levels the text becomes {"name": "L",
    // "children": [{"name": "L"}]}; with 1 level, both sets of extra keys land in the same object.
    // The extra keys must begin with a comma, since they follow the name directly.
    for (int i = 0; i < levels; ++i)
        json += R"({"name": ")" + name + "\"" + (i == 0 ? outermostKeys : "") +
                (i + 1 < levels ? R"(, "children": [)" : innermostKeys);
    // Closes from the inside out: the innermost object has no children array to close, the ones
    // around it do.
    for (int i = 0; i < levels; ++i) json += i == 0 ? "}" : "]}";
    return json;
}

// A path of `count` names "L".
std::string Path(int count)
{
    // The way messages name a nested object: a count of 3 gives "L/L/L".
    std::string path = "L";
    for (int i = 1; i < count; ++i) path += "/L";
    return path;
}

// Objects O1 to O`count`, each parented to the one before by id.
std::string ParentChain(int count)
{
    // Stands apart because it has neither a parent nor a comma in front. The objects form a flat
    // list in the JSON, so the depth comes from the ids alone and the limit on JSON nesting does
    // not apply.
    std::string json = R"({"id": "o1", "name": "O1"})";
    for (int i = 2; i <= count; ++i)
        json += R"(, {"id": "o)" + std::to_string(i) + R"(", "name": "O)" + std::to_string(i) + R"(", "parent": "o)" +
                std::to_string(i - 1) + "\"}";
    return json;
}

// Compares whole messages, so the wording, the place named and the column all count. Since loading
// stops at the first fault, a scene with thousands of objects too deep still gives one message.
TEST(SceneLoaderTest, BadInputStopsWithOneMessageNamingWhereAndWhat)
{
    // Well-formed, but deeper than the 256 levels allowed. In the case that uses it, 81 characters
    // with 5 open levels come first, so level 257 is the 252nd bracket, at column 81 + 252 = 333.
    const std::string deepArray = std::string(300, '[') + std::string(300, ']');
    // Two limits on depth are covered, 256 levels of JSON and 100 of objects. A nested object
    // takes two JSON levels and 27 characters, so after the 13 characters and 2 levels of the
    // opening, 127 objects fill level 256 and the next brace breaks the limit at 13 + 127 * 27 + 1
    // = 3443. With 101 objects the JSON is still shallow enough and the object limit answers. It
    // counts both ways of nesting together: 60 levels of children with 41 more parented below make
    // 101. The last rectangle starts inside the limit but ends at 16000 + 1000, beyond 16384.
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
        // Numbers beyond what the game's types hold.
        {"number beyond a double", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
         "test.json: parse error at line 1, column 45: number overflow parsing '1e400'"},
        {"number beyond a double on a later line", "{\"objects\": [\n  {\"name\": \"A\",\n   \"rotation\": -2e308}]}",
         "test.json: parse error at line 3, column 21: number overflow parsing '-2e308'"},
        {"position beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
         "test.json: object \"A\", \"position\": expected [x, y, z], got [1e+39,0,0]"},
        {"rotation beyond a float", R"({"objects": [{"name": "A", "rotation": 1e39}]})",
         "test.json: object \"A\", \"rotation\": expected degrees, got 1e+39"},
        {"float field beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "Camera", "orthographicSize": -1e39}]}]})",
         "test.json: object \"A\", component Camera, field \"orthographicSize\": expected a number that fits a float, got -1e+39"},
        {"pixels per unit beyond a float", R"({"sprites": [{"name": "s", "texture": "sprites/doll.svg", "pixelsPerUnit": 1e39}]})",
         "test.json: sprite \"s\", \"pixelsPerUnit\": expected a number above 0, got 1e+39"},
        // Sprite rectangles that no texture holds.
        {"sprite rectangle left of its texture", R"({"sprites": [{"name": "s", "texture": "sprites/doll.svg", "rect": [-1, 0, 10, 10]}]})",
         "test.json: sprite \"s\", \"rect\": expected a rectangle inside a texture (from 0 to 16384 pixels), got [-1,0,10,10]"},
        {"sprite rectangle absurdly large", R"({"sprites": [{"name": "s", "texture": "sprites/doll.svg", "rect": [0, 0, 1e9, 10]}]})",
         "test.json: sprite \"s\", \"rect\": expected a rectangle inside a texture (from 0 to 16384 pixels), got [0,0,1000000000.0,10]"},
        {"sprite rectangle past the largest texture", R"({"sprites": [{"name": "s", "texture": "sprites/doll.svg", "rect": [0, 16000, 10, 1000]}]})",
         "test.json: sprite \"s\", \"rect\": expected a rectangle inside a texture (from 0 to 16384 pixels), got [0,16000,10,1000]"},
        // Nesting: the stack and the memory stay bounded.
        {"JSON nested too deep in a field",
         R"({"objects": [{"name": "A", "components": [{"type": "Camera", "orthographicSize": )" + deepArray + "}]}]}",
         "test.json: line 1, column 333: nesting deeper than 256 levels"},
        {"20,000 nested objects", R"({"objects": [)" + NestedObjects(20000) + "]}",
         "test.json: line 1, column 3443: nesting deeper than 256 levels"},
        {"objects nested one level too deep", R"({"objects": [)" + NestedObjects(101) + "]}",
         "test.json: object \"" + Path(100) + "\", child 0: objects nest deeper than 100 levels"},
        {"parents one level too deep", R"({"objects": [)" + ParentChain(101) + "]}",
         "test.json: object \"O101\", \"parent\": the parent \"o100\" makes objects nest deeper than 100 levels"},
        {"parent and children together too deep",
         R"({"objects": [)" + NestedObjects(60, "L", "", R"(, "id": "deep")") + ", " +
             NestedObjects(41, "X", R"(, "parent": "deep")") + "]}",
         "test.json: object \"X\", \"parent\": the parent \"deep\" makes objects nest deeper than 100 levels"},
        {"20,000 parents", R"({"objects": [)" + ParentChain(20000) + "]}",
         "test.json: object \"O101\", \"parent\": the parent \"o100\" makes objects nest deeper than 100 levels"},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game per case, so that ids, names and objects of one cannot affect the next.
        TestSupport::Game game;
        // Taken once the game exists, so that its own objects are part of the baseline.
        size_t before = Platform::Object::LiveCount();
        // TryLoad gives the error text, or an empty string when the scene loads.
        EXPECT_EQ(game.TryLoad(c.json), c.message);
        // Many of the faults come to light after objects could already have been made, such as a
        // bad field in a component; those must be gone too.
        EXPECT_EQ(Platform::Object::LiveCount(), before) << "nothing of the failed file stays";
    }
    // A folder opens as a stream on Linux; reading it must not pass for a JSON fault.
    TestSupport::Game game;
    Platform::SceneLoader loader(game.world(), game.registry());
    const std::string dir = TestSupport::MakeTempDir();
    // The message begins with the path as it was given, where the cases above begin with
    // "test.json".
    EXPECT_EQ(loader.LoadFile(dir).error, dir + ": is a folder, not a scene file");
}

// Mixes both ways of building a hierarchy: Kid is nested in its parent, while Late stands beside A
// in the list and joins it by id.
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
    // Looks up by path and finds inactive objects too, which World::Find does not; A is loaded
    // inactive.
    Platform::SceneObject& a = game.Object("A");
    EXPECT_EQ(a.GetTag(), "Player");
    EXPECT_FALSE(a.IsActiveSelf());
    EXPECT_EQ(game.Object("A/Kid").localScale, (Platform::Vector3{2, 2, 1}));
    auto* renderer = game.Object("A/Late").GetComponent<Platform::SpriteRenderer>();
    // The checks below dereference the pointer, so the test has to stop here if it is null.
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->IsEnabled());
    EXPECT_EQ(renderer->sortingOrder, -2);
    // The last two digits of "#FF000080" are the alpha: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502. The tolerance covers rounding in the stored value.
    EXPECT_NEAR(renderer->color.a, 128 / 255.0, 1e-6);
    // The renderer is disabled and its object sits below the inactive A, so loading has not woken
    // it.
    EXPECT_FALSE(renderer->IsAwake()) << "inactive: created when first activated";
    // Passing true takes in inactive objects, so null means that the template's camera is left out
    // as such and not merely for being inactive.
    EXPECT_EQ(w.FindObjectOfType<Platform::Camera>(true), nullptr) << "templates are not in the scene";
    EXPECT_TRUE(game.Object("T").IsTemplate());
}

// The other side of the limit: the same three shapes that fail at 101 levels must load at 100, the
// last one as 60 levels of children with 40 parented below.
TEST(SceneLoaderTest, TheDeepestAllowedHierarchiesLoad)
{
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"by children", R"({"objects": [)" + NestedObjects(100) + "]}"},
        {"by parents", R"({"objects": [)" + ParentChain(100) + "]}"},
        {"by both", R"({"objects": [)" + NestedObjects(60, "L", "", R"(, "id": "deep")") + ", " +
                        NestedObjects(40, "X", R"(, "parent": "deep")") + "]}"},
    };
    for (const auto& [name, json] : cases) {
        SCOPED_TRACE(name);
        TestSupport::Game game;
        // An empty text means success.
        EXPECT_EQ(game.TryLoad(json), "");
        int deepest = 0;
        game.world().ForEachSceneObject([&](Platform::SceneObject& o) {
            int level = 0;
            // Counts the object itself and all its ancestors, so a root is at level 1.
            for (const Platform::SceneObject* a = &o; a; a = a->GetParent()) ++level;
            deepest = std::max(deepest, level);
            return true;
        });
        // Exactly 100 shows that the whole chain was linked, and not just that the file was
        // accepted.
        EXPECT_EQ(deepest, 100);
        // Runs a frame so that the deepest tree is also updated, not just built.
        game.Frames(1);
    }
}

// Damaged copies of the shipped scene never crash the loader.
TEST(SceneLoaderTest, SurvivesDamagedCopiesOfTheShippedScene)
{
    // Lives to the end of the test, past all the rounds.
    TestSupport::LogCapture quiet;
    // A switch for the whole logger, turned on again after the last round, because damaged scenes
    // can produce a great many messages.
    Platform::Log::SetStandardErrorEnabled(false);
    const std::string original = TestSupport::ReadFile(DressUpApp::ShippedScene());
    // Without the shipped text there would be nothing to damage and the rounds would prove
    // nothing.
    ASSERT_FALSE(original.empty());
    // The fixed seed gives the same sequence on each run, so a round that fails can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 150; ++round) {
        std::string damaged = original;
        // From 1 to 4 edits, applied one after another to the same text, so a later edit can hit
        // what an earlier one left.
        int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = random() % damaged.size();
            switch (random() % 3) {
            // Mostly characters that carry meaning in JSON, so the damage tends to hit its
            // structure. The literal has 15 characters, "0-9" being three of them and not a range;
            // index 15 picks its terminating zero, so a null byte can get into the text as well.
            case 0: damaged[at] = char(" \"{}[],:0-9ntfa"[random() % 16]); break;
            // Removes 1 to 30 characters. Near the end erase takes what is there, so the count may
            // reach past it.
            case 1: damaged.erase(at, 1 + random() % 30); break;
            // Cuts the file short at this point, like an incomplete write.
            case 2: damaged.resize(at); break;
            }
        }
        TestSupport::Game game;
        (void)game.TryLoad(damaged);
        // Some edits leave a scene that still loads, with changed values. Running frames puts
        // those to use, and shows that the game can go on after a failed load too.
        game.Frames(2);
    }
    Platform::Log::SetStandardErrorEnabled(true);
}

} // namespace
