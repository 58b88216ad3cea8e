// Pictures by resource name: project paths, the resource store, dynamic sprites and the
// deferred unloader, and the shipped catalogue keeping only what is shown.
#include <filesystem>
#include <set>

#include "TestSupport.h"
#include "dressup/GameDressUp.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/resources/ImageSize.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "resources/DynamicSprite.h"
#include "resources/DynamicUnloader.h"
#include "resources/PathSetting.h"

using namespace Platform;
using TestSupport::LogCapture;

namespace {

// Follows a picture from its project path to a resource name, into the store, onto a renderer and
// out of memory again. PathSetting turns the path into a name, ReadImageSize takes the size from
// the file's header, and Resources shares one sprite per name while it is loaded. DynamicSprite
// puts that sprite on a renderer as a template is copied. Unloading depends on who still holds the
// sprite: destroying a copy raises a request, and a DynamicUnloader serves it in a later frame, at
// most once per half second. Tests therefore run frames between destroying an object and checking
// what is loaded.
TEST(PathSettingTest, MakeImageResourcePath)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // The extension is removed wherever it stands, not just at the end, so "x.png.bak" becomes
    // "x.bak". The path is cut after the first "Assets/Resources/", which also drops what comes
    // before it; a second one further on stays in the name.
    const Case cases[] = {
        {"Assets/Resources/ItemSpritesNEW/hair/h1.png", "ItemSpritesNEW/hair/h1"},
        {"Assets/Resources/ItemSpritesNEW/hair/h1.jpg", "ItemSpritesNEW/hair/h1"},
        {"Assets/Resources/x.png.bak", "x.bak"},
        {"Assets/Resources/a.png.png", "a"},
        // ".png" goes first, so a ".jpg" it leaves behind goes too.
        {"Assets/Resources/a.j.pngpg", "a"},
        {"Game/Assets/Resources/Assets/Resources/b.png", "Assets/Resources/b"},
        // Without the resources folder the whole path is kept, short or not.
        {"ItemIcons/hats/cap.png", "ItemIcons/hats/cap"},
        {"a.png", "a"},
        {"", ""},
        {"Assets/Resources/", ""},
    };
    for (const Case& c : cases) {
        // The path is changed in place, so each case works on its own copy.
        std::string path = c.path;
        PathSetting::MakeImageResourcePath(path);
        EXPECT_EQ(path, c.name) << c.path;
    }
}

TEST(PathSettingTest, IsPackagePath)
{
    struct Case {
        const char* path;
        bool result;
        std::optional<std::string> package, texture;
        bool logs;
    };
    // The prefix has to stand at the very start; otherwise the path is refused without a log
    // entry. After it, the first slash parts package from texture: "tops/sub/shirt2.png" gives
    // "tops" and "sub/shirt2.png", and "/x" gives an empty package with "x". A path that has the
    // prefix but no further slash is refused and logged.
    const Case cases[] = {
        {"Assets/AssetBundles_Src/tops/shirt2.png", true, "tops", "shirt2.png", false},
        {"Assets/AssetBundles_Src/tops/sub/shirt2.png", true, "tops", "sub/shirt2.png", false},
        {"Assets/AssetBundles_Src//x", true, "", "x", false},
        {"Assets/AssetBundles_Src/onlyname", false, std::nullopt, std::nullopt, true},
        {"Assets/AssetBundles_Src/", false, std::nullopt, std::nullopt, true},
        {"Other/Assets/AssetBundles_Src/a/b", false, std::nullopt, std::nullopt, false},
        {"Assets/AssetBundles_Sr", false, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Both start with a value so that a refusal is seen to clear them, not merely to leave
        // them alone.
        std::optional<std::string> package = "stale", texture = "stale";
        EXPECT_EQ(PathSetting::IsPackagePath(c.path, package, texture), c.result) << c.path;
        EXPECT_EQ(package, c.package) << c.path;
        EXPECT_EQ(texture, c.texture) << c.path;
        if (c.logs) {
            // This one has to stop the test, because the lines below index both entries.
            ASSERT_EQ(log.All().size(), 2u) << c.path;
            EXPECT_EQ(log.All()[0].level, LogLevel::Error);
            EXPECT_EQ(log.All()[0].text, "Some exception from IsPackagePath() watch next message");
            EXPECT_EQ(log.All()[1].level, LogLevel::Exception);
            EXPECT_NE(log.All()[1].text.find(c.path), std::string::npos);
        } else {
            EXPECT_TRUE(log.All().empty()) << c.path;
        }
    }
}

// Gives just the start of a PNG, up to the end of the IHDR data, with no checksum or pixels. That
// is enough for a reader that wants only the size.
std::string Png(uint32_t width, uint32_t height)
{
    // The length is passed because the literal holds zero bytes; without it the string would end
    // at the first of them.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width and then height, four bytes each with the high byte first: 640 goes in as 0, 0, 2,
    // 128.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char((v >> shift) & 0xFF);
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

// The size stands in the frame header, so a reader has to step over the segment before it by that
// segment's own length.
std::string Jpeg(uint16_t width, uint16_t height)
{
    // Start, an APP0 segment to skip, then a baseline frame header.
    std::string bytes("\xFF\xD8\xFF\xE0\0\x06JFIF\xFF\xC0\0\x0b\x08", 15);
    // A JPEG frame header has the height before the width, each with its high byte first: a width
    // of 320 goes in as 1, 64.
    bytes += char(height >> 8);
    bytes += char(height & 0xFF);
    bytes += char(width >> 8);
    bytes += char(width & 0xFF);
    return bytes + std::string("\x01\x01\x11\0", 4);
}

TEST(ImageSizeTest, ReadsTheSizeFromTheHeaderOfEachKind)
{
    struct Case {
        std::string what, bytes;
        std::optional<std::pair<float, float>> size;
    };
    // The cut files end inside the size: 20 bytes of the PNG hold the width but no height, and 18
    // bytes of the JPEG lack the last byte of the width. Of a viewBox the last two numbers are the
    // size and the first two the origin, so "-5 10 300 900" gives 300 by 900. A size of zero
    // counts as no size.
    const Case cases[] = {
        {"svg", R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="254" height="394.5"><g/></svg>)",
         std::pair{254.f, 394.5f}},
        {"svg in px, single quotes", "<svg height='20px' width='10px'>", std::pair{10.f, 20.f}},
        {"svg with only a viewBox", R"(<svg viewBox="-5 10 300 900">)", std::pair{300.f, 900.f}},
        {"svg in percent takes the viewBox", R"(<svg width="100%" height="100%" viewBox="0,0,30,40">)", std::pair{30.f, 40.f}},
        {"stroke-width is not the width", R"(<svg stroke-width="3" viewBox="0 0 7 8">)", std::pair{7.f, 8.f}},
        {"svg without a size", "<svg>", std::nullopt},
        {"svg of size zero", R"(<svg width="0" height="10">)", std::nullopt},
        {"svg tag never closed", R"(<svg width="1" height="1")", std::nullopt},
        {"png", Png(640, 480), std::pair{640.f, 480.f}},
        {"png cut short", Png(640, 480).substr(0, 20), std::nullopt},
        {"png of width zero", Png(0, 480), std::nullopt},
        {"jpeg", Jpeg(320, 200), std::pair{320.f, 200.f}},
        {"jpeg cut short", Jpeg(320, 200).substr(0, 18), std::nullopt},
        {"text", "hello", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<ImageSize> size = ReadImageSize(c.bytes);
        // Both sides must agree on having a size before the values are compared, as c.size is read
        // below without a check of its own.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.what;
        if (size) {
            EXPECT_EQ((std::pair{size->width, size->height}), *c.size) << c.what;
        }
    }
}

// A content folder of its own: resources in "res", and a picture beside it that no resource
// name may reach.
class ResourceStoreTest : public ::testing::Test {
protected:
    // Has to be declared before resources, which is built from this path.
    std::string content = TestSupport::MakeTempDir();
    Resources resources{content, "res"};
    LogCapture log;

    void SetUp() override
    {
        // The store already exists when these files are written, so the tests rely on it looking
        // at the disk when a name is asked for.
        std::filesystem::create_directories(content + "/res/hats");
        TestSupport::WriteFile(content + "/res/hats/cap.svg", R"(<svg width="120" height="60"></svg>)");
        TestSupport::WriteFile(content + "/res/photo.png", Png(32, 16));
        TestSupport::WriteFile(content + "/res/broken.svg", "not a picture");
        // A sound picture on purpose: when "../outside" loads nothing, the name was refused and
        // the file was not at fault.
        TestSupport::WriteFile(content + "/outside.svg", R"(<svg width="1" height="1"></svg>)");
    }
    void TearDown() override { std::filesystem::remove_all(content); }
};

TEST_F(ResourceStoreTest, LoadsByNameWithoutExtensionOnceAndFreesWhatNothingHolds)
{
    std::shared_ptr<Sprite> cap = resources.LoadSprite("hats/cap");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->texture, "res/hats/cap.svg");
    EXPECT_EQ(cap->rect, (Rect{0, 0, 120, 60}));
    EXPECT_EQ(cap->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(resources.LoadSprite("hats/cap"), cap) << "the same sprite while it is loaded";
    // The pointers returned here and on the next line are dropped at once, so afterwards only the
    // store holds the photo, while the local variable still holds the cap.
    ASSERT_NE(resources.LoadSprite("photo"), nullptr);
    EXPECT_EQ(resources.LoadSprite("photo")->rect, (Rect{0, 0, 32, 16}));
    EXPECT_EQ(resources.LoadedCount(), 2u);

    EXPECT_EQ(resources.UnloadUnusedAssets(), 1u) << "the photo is held by nothing";
    EXPECT_TRUE(resources.IsLoaded("hats/cap"));
    EXPECT_FALSE(resources.IsLoaded("photo"));
    EXPECT_EQ(resources.TakeUnloadedTextures(), std::vector<std::string>{"res/photo.png"});
    EXPECT_TRUE(resources.TakeUnloadedTextures().empty()) << "each texture is handed over once";

    // Drops the last holder outside the store, so the next clean-up frees the cap as well.
    cap.reset();
    EXPECT_EQ(resources.UnloadUnusedAssets(), 1u);
    EXPECT_EQ(resources.LoadedCount(), 0u);
    EXPECT_EQ(resources.TakeUnloadedTextures(), std::vector<std::string>{"res/hats/cap.svg"});
    EXPECT_TRUE(log.All().empty());
}

TEST_F(ResourceStoreTest, MissingPicturesLoadNothingQuietlyAndDamagedOnesWarn)
{
    EXPECT_TRUE(resources.LoadAllSprites("hats/nothing").empty());
    EXPECT_TRUE(resources.LoadAllSprites("hats").empty()) << "a folder is not a picture";
    EXPECT_TRUE(log.All().empty());
    // This file is there but has no readable size. Like a missing one it gives an empty list, but
    // it also leaves a warning that names the file.
    EXPECT_TRUE(resources.LoadAllSprites("broken").empty());
    ASSERT_EQ(log.Warnings().size(), 1u);
    EXPECT_NE(log.Warnings()[0].find("broken.svg"), std::string::npos);
}

TEST_F(ResourceStoreTest, NamesThatLeaveTheFolderLoadNothingAndWarn)
{
    // "hats/../../outside" climbs one folder more than it goes down, and the full path names a
    // picture that exists. The explicit length of 12 carries the zero byte into the name, where a
    // plain literal would end before it. Backslashes count as separators here too.
    const std::string names[] = {"../outside", "hats/../../outside", "..", content + "/outside", "/etc/passwd",
                                 std::string("hats/cap\0.svg", 12), "hats\\..\\..\\outside"};
    for (const std::string& name : names) {
        // Each name must leave exactly one warning, so those of the name before are cleared first.
        log.Clear();
        EXPECT_TRUE(resources.LoadAllSprites(name).empty()) << name;
        ASSERT_EQ(log.Warnings().size(), 1u) << name;
        EXPECT_NE(log.Warnings()[0].find("leaves the resources folder"), std::string::npos);
        EXPECT_EQ(log.Warnings()[0].find('\0'), std::string::npos) << "the log line stays printable";
    }
    EXPECT_EQ(resources.LoadedCount(), 0u);
}

// A world whose item templates show pictures by path, as the shipped catalogue does.
class DynamicSpriteTest : public ::testing::Test {
protected:
    // Declared before the game, so it exists while the game is built and until after the game is
    // gone.
    LogCapture log;
    TestSupport::Game game;
    // This and the next member refer into game and need it declared above them.
    World& world = game.world();
    Resources& resources = game.resources();
    HeadlessBackend backend;

    void SetUp() override
    {
        // Each template stands for one case: Hat has its renderer on the object itself, Shirt on a
        // child, Missing names a picture that is not there, and Empty has no path. The last two
        // start with a placeholder, so that a renderer left alone can be told from one that was
        // emptied.
        game.Load(R"({"sprites": [{"name": "placeholder", "texture": "sprites/ui_lock.svg", "rect": [0, 0, 10, 10]}],
          "objects": [{"name": "Unloader", "components": [{"type": "DynamicUnloader"}]}],
          "templates": [
            {"id": "hat", "name": "Hat", "components": [{"type": "SpriteRenderer"},
               {"type": "DynamicSprite", "texturePath": "Assets/Resources/hat_cap.png"}]},
            {"id": "shirt", "name": "Shirt", "components": [{"type": "DynamicSprite", "texturePath": "Assets/Resources/tee_red.jpg"}],
             "children": [{"name": "Art", "components": [{"type": "SpriteRenderer"}]}]},
            {"id": "missing", "name": "Missing", "components": [{"type": "SpriteRenderer", "sprite": "placeholder"},
               {"type": "DynamicSprite", "texturePath": "Assets/Resources/no_such_picture.png"}]},
            {"id": "empty", "name": "Empty", "components": [{"type": "SpriteRenderer", "sprite": "placeholder"},
               {"type": "DynamicSprite"}]}]})");
        // Past the throttle, with any request left over from an earlier world served.
        Frames(40);
        log.Clear();
    }
    // Runs whole frames with the backend around the world's own step, because the released
    // textures are counted in the backend.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            backend.BeginFrame(world);
            world.RunFrame();
            backend.EndFrame(world);
        }
    }
    // Copies the first template of that name. A name that matches none throws, so a misspelt one
    // fails the test instead of passing unnoticed.
    SceneObject& Copy(const std::string& templateName)
    {
        for (const auto& t : world.Templates())
            if (t->GetName() == templateName) return world.Instantiate(*t, nullptr);
        throw std::runtime_error("no template " + templateName);
    }
    // Finds a renderer on the object or on a child, so it serves Hat and Shirt alike; the object
    // must have one, as the result is not checked. The returned pointer holds the sprite, so a
    // test that kept it would also keep the picture from being unloaded.
    static std::shared_ptr<Sprite> Shown(SceneObject& object) { return object.GetComponentInChildren<SpriteRenderer>()->sprite; }
};

TEST_F(DynamicSpriteTest, ACopyShowsItsPictureFromItsFirstFrameAndFreesItAfterDestruction)
{
    SceneObject& hat = Copy("Hat");
    SceneObject& shirt = Copy("Shirt");
    // Loaded as the copy is made, so that the frame it comes in draws it.
    ASSERT_NE(Shown(hat), nullptr);
    Frames(1);
    ASSERT_NE(Shown(hat), nullptr);
    EXPECT_EQ(Shown(hat)->texture, "sprites/hat_cap.svg");
    ASSERT_NE(Shown(shirt), nullptr) << "the renderer of a child counts";
    EXPECT_EQ(Shown(shirt)->name, "tee_red") << "a .jpg path names the same resource";
    EXPECT_TRUE(resources.IsLoaded("hat_cap"));

    world.Destroy(hat);
    Frames(1); // destroyed at the end of the frame
    // The request is raised in the frame that destroys the hat and served in the next one. It does
    // not have to wait, because the 40 frames in SetUp have already used up the half second
    // between clean-ups.
    EXPECT_TRUE(DynamicUnloader::IsUnloadPending(world));
    Frames(1);
    EXPECT_FALSE(resources.IsLoaded("hat_cap"));
    EXPECT_TRUE(resources.IsLoaded("tee_red")) << "still shown";
    EXPECT_EQ(backend.releasedTextures, 1u);
    EXPECT_TRUE(log.All().empty());
}

TEST_F(DynamicSpriteTest, NoPathOrAMissingPictureLeavesTheRendererAsItWas)
{
    // The number of queries shows that the store was never asked, which an unchanged placeholder
    // alone could not prove.
    size_t queries = resources.LoadQueries();
    SceneObject& empty = Copy("Empty");
    Frames(1);
    EXPECT_EQ(resources.LoadQueries(), queries) << "an empty path asks nothing";
    EXPECT_EQ(Shown(empty)->name, "placeholder");
    SceneObject& missing = Copy("Missing");
    Frames(1);
    EXPECT_EQ(Shown(missing)->name, "placeholder");
    EXPECT_FALSE(missing.GetComponent<DynamicSprite>()->FileExist());
    EXPECT_TRUE(log.All().empty());
}

TEST_F(DynamicSpriteTest, ADisabledRendererKeepsItsPictureAndAsksForNoCleanUp)
{
    SceneObject& hat = Copy("Hat");
    Frames(1);
    SpriteRenderer* renderer = hat.GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer->sprite, nullptr);
    renderer->SetEnabled(false);
    size_t runs = resources.UnloadRuns();
    world.Destroy(hat);
    Frames(1);
    EXPECT_FALSE(DynamicUnloader::IsUnloadPending(world));
    // Longer than the half second between clean-ups, so a request that was merely held back would
    // have led to a run by now.
    Frames(40);
    EXPECT_EQ(resources.UnloadRuns(), runs) << "no clean-up was asked for";
}

TEST_F(DynamicSpriteTest, ItemsGoneInOneFrameMakeOneCleanUpAndCleanUpsStayHalfASecondApart)
{
    // Two of the three copies share one picture, so that picture is free only when both hats are
    // gone.
    std::vector<SceneObject*> copies = {&Copy("Hat"), &Copy("Shirt"), &Copy("Hat")};
    Frames(1);
    const size_t runs = resources.UnloadRuns();
    // Frames until the next clean-up; the game time it ran at.
    auto untilCleanUp = [&] {
        size_t before = resources.UnloadRuns();
        // Gives up after 120 frames, so a clean-up that never comes fails the checks below instead
        // of hanging the test.
        for (int i = 0; i < 120 && resources.UnloadRuns() == before; ++i) Frames(1);
        return world.time.time;
    };
    for (SceneObject* copy : copies) world.Destroy(*copy);
    double first = untilCleanUp();
    Frames(5);
    // One run and an empty store together show that a single clean-up covered all three copies.
    EXPECT_EQ(resources.UnloadRuns(), runs + 1);
    EXPECT_EQ(resources.LoadedCount(), 0u);

    // A request right after waits until half a second after the last clean-up, no more.
    world.Destroy(Copy("Hat"));
    double second = untilCleanUp();
    EXPECT_EQ(resources.UnloadRuns(), runs + 2);
    EXPECT_GT(second, first + 0.5);
    // Clean-ups happen on whole frames, so the first one past the half second can be up to a frame
    // late. The bound allows a frame and a half, 0.025 s at 60 frames a second, which also leaves
    // room for rounding.
    EXPECT_LT(second, first + 0.5 + 1.5 / world.framesPerSecond);
}

TEST_F(DynamicSpriteTest, TheFirstUnloaderIsKeptAcrossScenesAndALaterOneStays)
{
    SceneObject& first = game.Object("Unloader");
    SceneObject& second = world.CreateObject("Second");
    world.AddComponent<DynamicUnloader>(second);
    Frames(1);
    EXPECT_EQ(world.Find("Second"), &second) << "a later unloader is not destroyed";
    world.UnloadScene(1);
    Frames(1);
    EXPECT_EQ(world.Find("Unloader"), &first) << "kept alive across scene changes";
    EXPECT_EQ(world.Find("Second"), nullptr) << "went with its scene";
    // And it still serves clean-ups.
    world.Destroy(Copy("Hat"));
    // Enough frames to outlast the half second between clean-ups, whenever the last one ran.
    Frames(40);
    EXPECT_EQ(resources.LoadedCount(), 0u);
}

TEST(CatalogueResourcesTest, EveryPathOfTheCatalogueNamesAPicture)
{
    TestSupport::Game game;
    game.Load(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    size_t pictures = 0, icons = 0;
    for (const auto& t : game.world().Templates()) {
        std::vector<SceneObject*> objects = {t.get()};
        // The list grows while it is walked, so that children of children are reached too. It goes
        // by index because push_back may move the elements and leave an iterator dangling.
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t c = 0; c < objects[i]->ChildCount(); ++c) objects.push_back(objects[i]->GetChild(c));
        for (SceneObject* o : objects)
            for (DynamicSprite* d : o->GetComponents<DynamicSprite>()) {
                EXPECT_TRUE(d->FileExist()) << o->Path() << ": " << d->texturePath;
                ++pictures;
            }
        if (auto* item = t->GetComponent<Tovi::SlotDecorator::EquippableItem>()) {
            std::string name = item->iconTexturePath;
            // The icon is stored as a project path and has to become a resource name before the
            // store can find it.
            PathSetting::MakeImageResourcePath(name);
            EXPECT_NE(game.resources().LoadSprite(name), nullptr) << t->GetName() << ": " << item->iconTexturePath;
            ++icons;
        }
    }
    EXPECT_GT(pictures, icons) << "some items have more than one piece";
    // A lower bound on the count, so that a scene with few or no items cannot pass simply because
    // the loop had little to check.
    EXPECT_GT(icons, 100u);
}

TEST(CatalogueResourcesTest, TryingOnEveryItemLeavesOnlyWhatIsShownLoaded)
{
    LogCapture log;
    TestSupport::Game game;
    World& world = game.world();
    game.Load(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    // Lets a clean-up left over from loading run first, so that the count taken below does not
    // include pictures nothing holds.
    game.Frames(40);
    auto* controller = world.FindObjectOfType<Tovi::SlotDecorator::GameDressUp>();
    ASSERT_NE(controller, nullptr);
    Resources& resources = game.resources();
    const size_t atStart = resources.LoadedCount();
    ASSERT_GT(atStart, 0u);

    // What is loaded is what the doll wears and the panel shows, nothing else.
    std::set<std::string> shown;
    for (Component* c : world.FindObjectsOfType(SpriteRenderer::Description()))
        if (auto sprite = static_cast<SpriteRenderer*>(c)->sprite) shown.insert(sprite->name);
    for (Component* c : world.FindObjectsOfType(Image::Description(), true))
        if (auto sprite = static_cast<Image*>(c)->sprite) shown.insert(sprite->name);
    size_t loadedAndShown = 0;
    // IsLoaded adds 0 for a shown sprite that is not in the store. If the sum equals the loaded
    // count, nothing is loaded that is not also shown.
    for (const std::string& name : shown) loadedAndShown += resources.IsLoaded(name);
    EXPECT_EQ(loadedAndShown, atStart);

    std::vector<Ref<Tovi::SlotDecorator::EquippableItem>> templates;
    for (const auto& t : world.Templates())
        if (auto* item = t->GetComponent<Tovi::SlotDecorator::EquippableItem>()) templates.emplace_back(item);
    for (auto& item : templates) {
        controller->ToggleItemEquippedState(item.Get());
        game.Frames(1);
        // 17 is the length of "Assets/Resources/", so what remains is used directly as the
        // resource name. This works only for paths that begin with that folder; substr throws on
        // one shorter than 17 characters.
        EXPECT_TRUE(resources.IsLoaded(item->GetSceneObject().GetComponent<DynamicSprite>()->texturePath.substr(17)))
            << item->GetSceneObject().GetName() << " shows its picture while worn";
        // Toggled back before the next item, so that the items are tried one at a time.
        controller->ToggleItemEquippedState(item.Get());
        game.Frames(1);
    }
    controller->OnBtnResetPressed();
    // The count can return to its starting value only after the held-back clean-up has run, which
    // these frames leave time for.
    game.Frames(40);
    EXPECT_EQ(resources.LoadedCount(), atStart);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(log.Warnings().empty());
}

} // namespace
