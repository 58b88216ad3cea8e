// The windowed game end to end: `dressup` runs in SDL's offscreen window, plays a replay and
// saves its last frame; the test looks at the picture where the doll, its clothes and the
// panels must be, and checks it against the state dump of the same frame. The dress-up screen
// is the tests' own copy of the first shipped scene, so that the shipped catalogue can change.
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "platform/app/ScreenshotManager.h"
#include "platform/backends/sdl/ImageFile.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/graphics/TextMarkup.h"

#include <SDL.h>

namespace {

using Platform::Pixel;
using Platform::PixelImage;

// This is a macro and not just a constant because string literals can be joined only at compile
// time: the start-up failure test puts its own "env -u ..." in front of the same three settings.
#define OFFSCREEN_DRIVERS "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy"
constexpr const char* Offscreen = "env " OFFSCREEN_DRIVERS;

// Art reads this scene in the test process and Screen hands the same path to the program, so the
// expected colours and the picture come from one file. The single quotes in Screen keep a path
// with spaces one shell argument.
#define SCREEN_SCENE DRESSUP_TEST_DIR "/scenes/screen.json"
constexpr const char* Screen = "--scene '" SCREEN_SCENE "'";
constexpr uint32_t Black = 0x000000;

// Packs the channels as 0xRRGGBB, the form the expected colours are written in. Alpha is dropped,
// so two pixels that differ just in alpha count as the same colour.
uint32_t Rgb(Pixel p) { return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b; }

// Compares channel by channel and ignores alpha, so one channel too far off fails the match
// however close the others are. With the default tolerance, a wanted green of 0x4d (77) accepts 63
// to 91.
bool Near(Pixel p, uint32_t rgb, int tolerance = 14)
{
    // The mask keeps the low byte, which is why the callers below can pass a shifted value with
    // higher channels still in it: 0x7a4de0 >> 8 is 0x7a4d, and the mask leaves 0x4d.
    auto close = [&](int have, uint32_t want) { return std::abs(have - int(want & 0xff)) <= tolerance; };
    return close(p.r, rgb >> 16) && close(p.g, rgb >> 8) && close(p.b, rgb);
}

std::string Describe(Pixel p)
{
    char text[32];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p.r, p.g, p.b);
    return text;
}

// The screen scene's sprites and their pictures, for what a place on screen should show.
class Art {
public:
    Art() : scene_(nlohmann::json::parse(TestSupport::ReadFile(SCREEN_SCENE))) {}
    // Searches by name from the front, so the first of two equal names wins. The reference points
    // into scene_ and is valid only as long as this Art. An unknown name throws, which fails the
    // test with that name in the message.
    const nlohmann::json& Sprite(const std::string& name) const
    {
        for (const auto& s : scene_["sprites"])
            if (s["name"] == name) return s;
        throw std::runtime_error("no sprite " + name + " in " SCREEN_SCENE);
    }
    // The colour at (u, v) of a sprite's rectangle, from its top left, as its file draws it.
    uint32_t At(const std::string& sprite, float u, float v)
    {
        const nlohmann::json& s = Sprite(sprite);
        std::string file = DRESSUP_CONTENT_DIR "/" + s["texture"].get<std::string>();
        // try_emplace reports an insertion only the first time a file is asked for, so a picture
        // is decoded once per Art however many points are sampled from it. That is also why this
        // method cannot be const.
        auto [it, added] = pictures_.try_emplace(file);
        std::string error;
        if (added && !Platform::ReadImage(file, it->second, error)) throw std::runtime_error(error);
        const auto& r = s["rect"];
        // A rectangle's y counts up from the picture's bottom, while v and the pixel rows count
        // down from the top. For rect [0, 0, 60, 100] in a picture 100 high, u = 50/60 and v = 0.2
        // give x = 50 and y = 100 - 0 - 100 + 20 = 20. Keep u and v below 1, since 1 lands just
        // past the rectangle.
        float x = float(r[0]) + u * float(r[2]), y = float(it->second.height) - float(r[1]) - float(r[3]) + v * float(r[3]);
        return Rgb(it->second.At(int(x), int(y)));
    }

private:
    nlohmann::json scene_;
    std::map<std::string, PixelImage> pictures_;
};

// The outcome of one run of the program. After a non-zero exit just exitCode and err are filled
// in, so a test has to assert the exit code before it looks at the dump or the picture.
struct Played {
    int exitCode = -1;
    std::string err;
    nlohmann::json dump;
    std::map<std::string, nlohmann::json> objects; // by path
    PixelImage shot;

    // Needs the whole path from the root, unlike Object, which accepts the end of one. A check
    // that something is absent therefore has to spell the path out in full.
    bool Has(const std::string& path) const { return objects.count(path) > 0; }
    // Matches the end of a path, so callers can leave out the parents. The match need not begin at
    // a slash, and the first hit in the map's sorted order wins, so a name that also ends other
    // paths needs more of its path given. The size test comes first because the subtraction after
    // it would wrap around for a shorter path.
    const nlohmann::json& Object(const std::string& pathEnd) const
    {
        for (const auto& [path, object] : objects)
            if (path.size() >= pathEnd.size() && path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
                return object;
        throw std::runtime_error("no object " + pathEnd + " in the dump");
    }
    // Where the main camera of the dumped frame shows a world point, in picture pixels.
    Pixel AtWorld(float x, float y) const
    {
        // The camera is taken from the same run's dump, so a world point is still found after the
        // camera has moved or zoomed. The mapping uses position and size alone and takes the
        // camera to be unrotated.
        const nlohmann::json& camera = Object("Main Camera");
        float size = 5;
        for (const auto& c : camera["components"])
            if (c["type"] == "Camera") size = c["fields"]["orthographicSize"];
        // orthographicSize is half the visible height in world units. At size 5 a picture 1280
        // high has 1280 / 10 = 128 pixels a unit.
        float ppu = float(shot.height) / (2 * size);
        float sx = float(shot.width) / 2 + (x - float(camera["position"][0])) * ppu;
        float sy = float(shot.height) / 2 + (y - float(camera["position"][1])) * ppu;
        // sy counts up from the bottom and picture rows count down. In a 720 x 1280 picture at 128
        // pixels a unit with the camera at the origin, world (1, 2) gives sx = 360 + 128 = 488 and
        // sy = 640 + 256 = 896, so the row is 1279 - 896 = 383.
        return shot.At(int(sx), shot.height - 1 - int(sy));
    }
    // Returns the fields of the first component with that type, as a reference into this Played,
    // so the run must be kept as long as the result is used. A missing object or component throws
    // and names what was looked for.
    const nlohmann::json& Fields(const std::string& path, const std::string& type) const
    {
        for (const auto& c : Object(path)["components"])
            if (c["type"] == type) return c["fields"];
        throw std::runtime_error("no " + type + " on " + path);
    }
    // Where the worn item's sprite shows (u, v) of its rectangle, from its top left; and the
    // colour the art has there.
    std::pair<Pixel, uint32_t> OnSprite(Art& art, const std::string& path, float u, float v) const
    {
        std::string sprite = Fields(path, "SpriteRenderer")["sprite"];
        const nlohmann::json& s = art.Sprite(sprite);
        // A sprite may leave out its pixels per unit and its pivot; 100 and the centre then apply.
        // These defaults have to agree with what the program draws, or the computed point misses
        // the sprite.
        float ppu = s.value("pixelsPerUnit", 100.0f);
        nlohmann::json pivot = s.value("pivot", nlohmann::json::array({0.5, 0.5}));
        float w = float(s["rect"][2]) / ppu, h = float(s["rect"][3]) / ppu;
        const nlohmann::json& p = Object(path)["position"];
        // The pivot is measured from the bottom left and v from the top, hence 1 - v. For a sprite
        // 2 x 1 units with a centred pivot, (0.3, 0.15) lies 0.4 left of and 0.35 above the
        // object's position. Scale, rotation and tint are not taken into account, so this suits
        // objects drawn plainly.
        return {AtWorld(float(p[0]) + (u - float(pivot[0])) * w, float(p[1]) + (1 - v - float(pivot[1])) * h), art.At(sprite, u, v)};
    }
    // The first row from the top where column x has the colour, or -1.
    int FirstRow(int x, uint32_t rgb) const
    {
        for (int y = 0; y < shot.height; ++y)
            if (Near(shot.At(x, y), rgb)) return y;
        // The safe-area test subtracts two of these results. If neither picture had the colour the
        // difference would be 0, which is outside the 2 pixels allowed around its insets of 80 and
        // 20, so a missing arrow in both cannot pass.
        return -1;
    }
    // Counts pixels in a half-open box: x1 and y1 are the first column and row left out, so
    // passing the picture's width or height as the end is right. Callers raise the tolerance for
    // lettering, whose smoothed edges blend into the background.
    int CountIn(int x0, int y0, int x1, int y1, uint32_t rgb, int tolerance = 14) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Near(shot.At(x, y), rgb, tolerance);
        return n;
    }
};

// GoogleTest builds a new fixture object for each test, so every test starts with its own
// temporary folder and with runs at 0. TearDown removes the folder even when an ASSERT has ended
// the test early.
class SdlEndToEndTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    int runs = 0;
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Builds a shell line; env goes in front, so a test can unset variables as well as set them.
    // Standard error goes to one file that the next run overwrites, so it has to be read before
    // another command is started.
    std::string Command(const std::string& args, const std::string& env = Offscreen) const
    {
        // Its own picture cache, not the user's.
        return env + " XDG_CACHE_HOME='" + dir + "/cache' '" DRESSUP_BINARY "' " + args + " 2>'" + dir + "/stderr.txt' >/dev/null";
    }
    int Exit(const std::string& command) const
    {
        // std::system returns a wait status, not the exit code. A shell ended by a signal, or one
        // that could not be started, gives -1, which no caller can mistake for success.
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A windowed run with a fresh data folder; `replay` names a file in tests/replays.
    Played Dressup(const std::string& args, const std::string& replay = "")
    {
        // The counter gives every run within a test its own data folder, dump and picture, so a
        // second run does not start from what the first one saved.
        std::string name = dir + "/run" + std::to_string(runs++);
        std::string all = args + " --data-dir '" + name + "' --dump-state '" + name + ".json' --screenshot '" + name + ".png'";
        if (!replay.empty()) all += " --replay '" DRESSUP_TEST_DIR "/replays/" + replay + "'";
        Played run;
        run.exitCode = Exit(Command(all));
        run.err = TestSupport::ReadFile(dir + "/stderr.txt");
        // A run that failed may have written no dump, and parsing a missing or half-written one
        // would throw and hide the real reason, which is in err.
        if (run.exitCode != 0) return run;
        run.dump = nlohmann::json::parse(TestSupport::ReadFile(name + ".json"));
        for (const auto& o : run.dump["objects"]) run.objects[o["path"]] = o;
        std::string error;
        // EXPECT and not ASSERT, because the fatal form returns from the function without a value
        // and so does not compile in one that returns Played.
        EXPECT_TRUE(Platform::ReadImage(name + ".png", run.shot, error)) << error;
        return run;
    }
};

TEST_F(SdlEndToEndTest, TheShippedSceneIsDrawnWithAllItsArt)
{
    Played run = Dressup("--frames 10");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << "no picture is missing: " << run.err;
    ASSERT_EQ(run.shot.width, 720);
    ASSERT_EQ(run.shot.height, 1280);
    // A cleared window has one colour and flat panels add a few. More than 500 distinct values
    // need shaded or smoothed artwork on the screen.
    std::set<uint32_t> colours;
    for (const Pixel& p : run.shot.pixels) colours.insert(Rgb(p));
    EXPECT_GT(colours.size(), 500u) << "a picture, not a cleared screen";
}

TEST_F(SdlEndToEndTest, TheScreenShowsTheDollDressedAndBothPanels)
{
    Played run = Dressup(std::string("--frames 10 ") + Screen);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
    ASSERT_EQ(run.shot.width, 720);
    ASSERT_EQ(run.shot.height, 1280);
    EXPECT_EQ(run.dump["screen"], nlohmann::json::parse(R"({"width": 720, "height": 1280, "safeArea": [0, 0, 720, 1280]})"));

    // Between the t-shirt and the jeans the doll's skin shows.
    Art art;
    // The points are chosen where the named sprite should be the topmost thing, so a match proves
    // the drawing order as well as the place. Writing out std::tuple for the first entry lets the
    // compiler deduce the type of the list.
    for (auto [path, u, v] : {std::tuple{"Doll/Skin Light(Clone)", 0.5f, 0.5f}, {"Doll/Red T-Shirt(Clone)", 0.5f, 0.5f},
                              {"Doll/Jeans(Clone)", 0.3f, 0.15f}}) {
        SCOPED_TRACE(path);
        auto [shown, drawn] = run.OnSprite(art, path, u, v);
        EXPECT_TRUE(Near(shown, drawn)) << Describe(shown);
    }
    // The scroll arrows: the groups' panel at the top, the items' at the bottom.
    const uint32_t arrow = art.At("ui_arrow_left", 50 / 60.0f, 20 / 100.0f);
    // The four points are mirrored across the 720-pixel width, 60 from either side. One sample of
    // the left arrow's colour serves for the right arrows too.
    for (auto [x, y] : {std::pair{60, 50}, {660, 50}, {60, 1145}, {660, 1145}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_TRUE(Near(run.shot.At(x, y), arrow)) << Describe(run.shot.At(x, y));
    }
}

TEST_F(SdlEndToEndTest, TappingAnItemPutsItOnTheDollInThePicture)
{
    Played before = Dressup(std::string("--frames 10 ") + Screen);
    Played after = Dressup(Screen, "wear_yellow_top.txt");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    ASSERT_EQ(after.exitCode, 0) << after.err;

    EXPECT_TRUE(after.Has("Doll/Yellow T-Shirt(Clone)"));
    EXPECT_FALSE(after.Has("Doll/Red T-Shirt(Clone)"));
    // The camera has moved in on the tops; where the red one was, the yellow one is, and the
    // jeans stay.
    Art art;
    // Each point is worked out from its own run's camera and object position, so the two samples
    // can be compared although the view differs between the runs.
    auto [red, redDrawn] = before.OnSprite(art, "Doll/Red T-Shirt(Clone)", 0.5f, 0.5f);
    auto [yellow, yellowDrawn] = after.OnSprite(art, "Doll/Yellow T-Shirt(Clone)", 0.5f, 0.5f);
    EXPECT_TRUE(Near(red, redDrawn)) << Describe(red);
    EXPECT_TRUE(Near(yellow, yellowDrawn)) << Describe(yellow);
    // Compares the two pictures with each other. Without it the test would still pass if the art
    // of both tops had the same colour at the sampled point.
    EXPECT_FALSE(Near(yellow, Rgb(red))) << "the top looks different";
    auto [jeans, jeansDrawn] = after.OnSprite(art, "Doll/Jeans(Clone)", 0.3f, 0.15f);
    EXPECT_TRUE(Near(jeans, jeansDrawn)) << Describe(jeans);
}

TEST_F(SdlEndToEndTest, TouchingAWornItemShowsTheQuestionOverADimmedScreen)
{
    Played plain = Dressup(std::string("--frames 10 ") + Screen);
    Played asked = Dressup(Screen, "ask_to_take_off.txt");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_TRUE(asked.Object("PopupUnequip")["activeInHierarchy"]);

    // The window at the centre (520 x 420): its own colour beside the item's picture, the
    // item, the question in its colour.
    Art art;
    // A window 520 wide centred in 720 starts at x = (720 - 520) / 2 = 100, so x = 150 is 50
    // pixels into it, which is u = 50/520. Row 640 is half of 1280 and so v = 0.5.
    const uint32_t window = art.At("ui_popup", 50 / 520.0f, 0.5f);
    std::string item = asked.Fields("PopupUnequip/Window/ItemImage", "Image")["sprite"];
    EXPECT_TRUE(Near(asked.shot.At(150, 640), window)) << Describe(asked.shot.At(150, 640));
    EXPECT_TRUE(Near(asked.shot.At(360, 570), art.At(item, 0.5f, 0.5f))) << Describe(asked.shot.At(360, 570));
    const auto& colour = asked.Fields("PopupUnequip/Window/Question", "Text")["color"];
    // The dump holds colours as fractions of 1 while a Pixel holds bytes, so a channel of 0.2
    // becomes 51. Rounding avoids landing one step low when the float is slightly under the exact
    // value.
    Pixel ink{uint8_t(std::lround(float(colour[0]) * 255)), uint8_t(std::lround(float(colour[1]) * 255)),
              uint8_t(std::lround(float(colour[2]) * 255)), 255};
    // The box is 460 x 60 pixels, of which thin letters cover a small part. The wide tolerance
    // lets partly blended edge pixels count towards the 200.
    EXPECT_GT(asked.CountIn(130, 670, 590, 730, Rgb(ink), 40), 200) << "the question's letters";
    // Outside it everything, the panels too, is darkened by the same share.
    for (auto [x, y] : {std::pair{60, 50}, {60, 1145}, {30, 700}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        // The same place is read from both runs, so the check needs no knowledge of what is drawn
        // there. A channel of 200 must come out at 110, give or take 8. The point at x = 30 is
        // left of the window, which begins at 100.
        Pixel lit = plain.shot.At(x, y), dimmed = asked.shot.At(x, y);
        for (auto [a, b] : {std::pair{lit.r, dimmed.r}, {lit.g, dimmed.g}, {lit.b, dimmed.b}})
            EXPECT_NEAR(b, a * 0.55, 8) << Describe(lit) << " -> " << Describe(dimmed);
    }
}

TEST_F(SdlEndToEndTest, AnotherWindowShapeKeepsTheUiOnScreen)
{
    // 900 x 1200 is wider for its height than the usual 720 x 1280, so a layout tied to the narrow
    // shape would leave the right arrows away from the edge or cut them off.
    Played run = Dressup(std::string("--frames 5 --window 900x1200 ") + Screen);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.dump["screen"]["width"], 900);
    EXPECT_EQ(run.dump["screen"]["height"], 1200);
    ASSERT_EQ(run.shot.width, 900);
    ASSERT_EQ(run.shot.height, 1200);
    // Each scroll arrow sits in its corner of the wider screen, whole.
    const uint32_t arrow = Art().At("ui_arrow_left", 50 / 60.0f, 20 / 100.0f);
    const int w = run.shot.width, h = run.shot.height;
    // Each box is 100 x 250 and is placed from the picture's real size, so it moves with the
    // corner. More than 3000 of its 25000 pixels must have the arrow's colour, which a sliver at
    // the edge would not reach.
    for (auto [x0, y0] : {std::pair{0, 0}, {w - 100, 0}, {0, h - 250}, {w - 100, h - 250}}) {
        SCOPED_TRACE(std::to_string(x0) + "," + std::to_string(y0));
        EXPECT_GT(run.CountIn(x0, y0, x0 + 100, y0 + 250, arrow), 3000);
    }
}

TEST_F(SdlEndToEndTest, TheSafeAreaInsetReachesTheScreenAndMovesThePanels)
{
    Played plain = Dressup(std::string("--frames 5 ") + Screen);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const uint32_t arrow = Art().At("ui_arrow_left", 50 / 60.0f, 20 / 100.0f);
    struct Case {
        std::string inset;
        std::vector<float> safeArea; // x, y from the bottom left, width, height
        int top;
    };
    // The option lists left, top, right, bottom, but the dumped area is x, y from the bottom left,
    // then the size. So "10,20,30,40" gives x = 10, y = 40, width 720 - 10 - 30 = 680 and height
    // 1280 - 20 - 40 = 1220, and the panel moves by the top inset, 20.
    const std::vector<Case> cases = {
        {"0,80,0,0", {0, 0, 720, 1200}, 80},
        {"10,20,30,40", {10, 40, 680, 1220}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inset);
        Played run = Dressup(std::string("--frames 5 ") + Screen + " --safe-area " + c.inset);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The JSON library compares whole numbers and floats by value, so it does not matter
        // whether the dump writes 720 or 720.0.
        EXPECT_EQ(run.dump["screen"]["safeArea"], nlohmann::json(c.safeArea));
        // The groups' panel comes down by the top inset.
        EXPECT_NEAR(run.FirstRow(40, arrow) - plain.FirstRow(40, arrow), c.top, 2);
    }
}

// One thing of each kind the backend draws, at 100 pixels a unit around the screen's centre.
constexpr const char* RulesScene = R"({
  "sprites": [{"name": "box", "texture": "sprites/ui_popup.svg", "rect": [0, 0, 100, 100]},
              {"name": "bar", "texture": "sprites/ui_popup.svg", "rect": [0, 0, 100, 100], "pivot": [0, 0.5]},
              {"name": "lost", "texture": "sprites/no_such_picture.png", "rect": [0, 0, 10, 10]}],
  "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 6.4, "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Low", "position": [-2, 3, 0], "components": [{"type": "SpriteRenderer", "sprite": "box", "color": "#ff0000", "sortingOrder": 5}]},
    {"name": "Tied", "position": [-2, 3, 0], "components": [{"type": "SpriteRenderer", "sprite": "box", "color": "#00ff00", "sortingOrder": 5}]},
    {"name": "Under", "position": [-2, 3, 0], "components": [{"type": "SpriteRenderer", "sprite": "box", "color": "#0000ff", "sortingOrder": 2}]},
    {"name": "Turned", "position": [2, 3, 0], "scale": [3, 0.4, 1], "rotation": 90,
     "components": [{"type": "SpriteRenderer", "sprite": "bar", "color": "#00ff00"}]},
    {"name": "Lost", "components": [{"type": "SpriteRenderer", "sprite": "lost"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      {"type": "Canvas"}],
     "children": [
       {"name": "Bar", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 100], "sizeDelta": [400, 50]},
          {"type": "Image", "color": "#0000ff", "imageType": "Filled", "fillAmount": 0.25}]},
       {"id": "view", "name": "View", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 300], "sizeDelta": [200, 100]},
          {"type": "ScrollRect", "content": "strip", "vertical": false}],
        "children": [{"id": "strip", "name": "Strip", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [500, 100]},
          {"type": "Image", "color": "#ffff00"}]}]},
       {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [0, 500], "sizeDelta": [700, 100]},
          {"type": "Text", "text": "<color=#00ff00>MMMMMM</color>MMMMMM", "fontSize": 60, "color": "#ff0000", "alignment": "MiddleLeft"}]}]}]})";

// Size 6.4 in a picture 1280 high gives 100 pixels a unit around (360, 640), so the boxes at (-2,
// 3) are centred on (160, 340). The UI numbers count up from the bottom left in pixels. Changing
// the scene text above means working out the sampled points again.
TEST_F(SdlEndToEndTest, SpritesAndUiAreDrawnByTheSceneRules)
{
    std::string scene = dir + "/rules.json";
    TestSupport::WriteFile(scene, RulesScene);
    Played run = Dressup("--frames 5 --scene '" + scene + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    struct Case {
        const char* what;
        int x, y; // picture pixels from the top left
        uint32_t colour;
    };
    // The turned sprite is 300 x 40 pixels with its pivot at the left end, on (560, 340). A
    // quarter turn to the left makes it reach up to row 40, so row 200 is covered, while row 480
    // and x = 680 are not. The bar is 400 wide and filled by 0.25, so it ends at x = 100: 50 is
    // inside and 300 outside.
    const std::vector<Case> cases = {
        {"the later of two sprites with the same order is on top", 160, 340, 0x00ff00},
        {"a sprite turned a quarter to the left stands up from its pivot", 560, 200, 0x00ff00},
        {"... not down", 560, 480, Black},
        {"... and no longer lies across", 680, 340, Black},
        {"a filled image shows its share from the left", 50, 1155, 0x0000ff},
        {"... and not the rest", 300, 1155, Black},
        {"a scroll view's content shows inside its viewport", 100, 930, 0xffff00},
        {"... and not outside", 300, 930, Black},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(run.shot.At(c.x, c.y), c.colour)) << c.what << ": " << Describe(run.shot.At(c.x, c.y));
    // The label spans y 500 to 600 from the bottom, which is rows 680 to 780. Its two halves have
    // the same letters, and the columns from 280 to 320 are left out so that the exact place where
    // the colour changes does not matter.
    EXPECT_GT(run.CountIn(0, 680, 280, 780, 0x00ff00, 40), 1000) << "the tagged part of the text in its colour";
    EXPECT_GT(run.CountIn(320, 680, 600, 780, 0xff0000, 40), 1000) << "the rest in the text's colour";
    // No green on the right shows that the closing tag really ends the colour, which the red count
    // alone would not prove.
    EXPECT_EQ(run.CountIn(320, 680, 600, 780, 0x00ff00, 40), 0);
    // Drawn every frame, reported once.
    std::string lost = "[error] cannot load the image " DRESSUP_CONTENT_DIR "/sprites/no_such_picture.png";
    // Searching again from first + 1 finds a repeat. If the message is not there at all, first + 1
    // wraps to 0 and the second search finds nothing either, so just the first check fails.
    size_t first = run.err.find(lost);
    EXPECT_NE(first, std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(lost, first + 1), std::string::npos) << run.err;
}

// The loader cannot know a picture's size; the window tells a rectangle outside it once,
// when it first has the size, for sprites and UI images alike.
TEST_F(SdlEndToEndTest, ASpriteRectangleOutsideItsPictureIsToldOnce)
{
    std::string scene = dir + "/outside.json";
    // The picture is 300 x 900. "fits" reaches exactly to both edges and must pass, "wide" is over
    // by 1.5, and "high" ends at 800 + 200 = 1000. One bad sprite is used by a SpriteRenderer and
    // the other by a UI Image, so both ways of drawing are covered.
    TestSupport::WriteFile(scene, R"({
      "sprites": [{"name": "fits", "texture": "sprites/doll.svg", "rect": [0, 0, 300, 900]},
                  {"name": "wide", "texture": "sprites/doll.svg", "rect": [0, 0, 301.5, 900]},
                  {"name": "high", "texture": "sprites/doll.svg", "rect": [10, 800, 20, 200]}],
      "objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 6.4}]},
        {"name": "Fits", "components": [{"type": "SpriteRenderer", "sprite": "fits"}]},
        {"name": "Wide", "components": [{"type": "SpriteRenderer", "sprite": "wide"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "High", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image", "sprite": "high"}]}]}]})");
    Played run = Dressup("--frames 3 --scene '" + scene + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> warnings;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("[warning] sprite", 0) == 0) warnings.push_back(line);
    // Comparing the whole list checks several things at once: three frames give one warning per
    // bad sprite, "fits" gives none, and the two come in this order.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "[warning] sprite \"wide\": its rectangle [0, 0, 301.5, 900] lies outside its texture sprites/doll.svg (300 x 900 pixels)",
                            "[warning] sprite \"high\": its rectangle [10, 800, 20, 200] lies outside its texture sprites/doll.svg (300 x 900 pixels)"}))
        << run.err;
}

// In this process, through what the game itself can call.
TEST_F(SdlEndToEndTest, TheGameCanSaveAScaledScreenshotAndQuit)
{
    // SDL reads these variables when it starts its video part, so they have to be set before the
    // backend is constructed. They stay set for the rest of this process, and programs started
    // later inherit them unless their command line changes them.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    TestSupport::WriteFile(dir + "/rules.json", RulesScene);
    Platform::SdlBackendSettings settings;
    settings.contentDir = DRESSUP_CONTENT_DIR;
    settings.cacheDir = dir + "/cache";
    auto backend = std::make_unique<Platform::SdlBackend>(settings);
    ASSERT_EQ(backend->Error(), "");
    // Taken before the pointer is moved into the game. Moving a unique_ptr leaves the object where
    // it is, so the reference stays good, but only while the backend's new owner keeps it alive.
    Platform::SdlBackend& window = *backend;
    DressUpApp::Options options;
    options.dataDir = dir + "/data";
    options.scene = dir + "/rules.json";
    TestSupport::LogCapture log;
    Platform::Log::SetStandardErrorEnabled(false); // the lost picture is meant

    DressUpApp::GameApp game(options, std::move(backend));
    window.Attach(game.World());
    ASSERT_TRUE(game.LoadScene()) << game.Error();
    Platform::World& world = game.World();
    // One frame driven by hand: begin, run the world for the window's time step, end. BeginFrame's
    // result says whether to go on, and the end of this test relies on it turning false after
    // Quit.
    ASSERT_TRUE(window.BeginFrame(world));
    world.RunFrame(window.FrameDelta());
    window.EndFrame(world);
    Platform::Log::SetStandardErrorEnabled(true);

    ASSERT_TRUE(world.app->CaptureScreenshot(dir + "/half.png", 0.5f));
    PixelImage half;
    std::string error;
    ASSERT_TRUE(Platform::ReadImage(dir + "/half.png", half, error)) << error;
    EXPECT_EQ(half.width, 360);
    EXPECT_EQ(half.height, 640);
    // The points are those of the rules test halved: (160, 340) becomes (80, 170) and (50, 1155)
    // becomes (25, 577). A picture that was cropped instead of scaled would show other things
    // there.
    EXPECT_TRUE(Near(half.At(80, 170), 0x00ff00)) << "the sprites, at half the size";
    EXPECT_TRUE(Near(half.At(25, 577), 0x0000ff)) << "the UI, at half the size";

    // Earlier messages, such as the one for the lost picture, are dropped first, so that the count
    // below is for this one failed save.
    log.Clear();
    Platform::Log::SetStandardErrorEnabled(false);
    EXPECT_FALSE(world.app->CaptureScreenshot(dir + "/missing/shot.png", 1));
    Platform::Log::SetStandardErrorEnabled(true);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(dir + "/missing/shot.png"), std::string::npos) << log.Errors()[0];

    // A full disk: no picture cut short under the name, and an older one there stays whole.
    {
        TestSupport::FullableDisk disk;
        // Written while there is still room. The failed save over it must leave these very bytes,
        // which rules out writing straight into the existing file.
        TestSupport::WriteFile(disk.Path() + "/kept.png", "an older picture");
        disk.Fill();
        log.Clear();
        Platform::Log::SetStandardErrorEnabled(false);
        EXPECT_FALSE(world.app->CaptureScreenshot(disk.Path() + "/shot.png", 1));
        EXPECT_FALSE(world.app->CaptureScreenshot(disk.Path() + "/kept.png", 1));
        Platform::Log::SetStandardErrorEnabled(true);
        ASSERT_EQ(log.Errors().size(), 2u);
        EXPECT_NE(log.Errors()[0].find(std::strerror(ENOSPC)), std::string::npos) << log.Errors()[0];
        EXPECT_FALSE(std::filesystem::exists(disk.Path() + "/shot.png"));
        EXPECT_EQ(TestSupport::ReadFile(disk.Path() + "/kept.png"), "an older picture");
        for (const auto& entry : std::filesystem::directory_iterator(disk.Path()))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        // The same name that failed must work once there is space, so the failed attempt may leave
        // nothing behind that blocks a later one.
        disk.MakeRoom();
        ASSERT_TRUE(world.app->CaptureScreenshot(disk.Path() + "/shot.png", 1));
        PixelImage whole;
        ASSERT_TRUE(Platform::ReadImage(disk.Path() + "/shot.png", whole, error)) << error;
        EXPECT_EQ(whole.width, 720);
    }

    world.app->Quit();
    EXPECT_FALSE(window.BeginFrame(world)) << "the game's quit ends the frame loop";
}

TEST_F(SdlEndToEndTest, TheCameraSavesTheLookToTheGalleryAndSaysSoInThePlayersLanguage)
{
    struct Case {
        const char* language;
        const char* success;
    };
    for (const Case& c : {Case{"es", "¡Tu look está guardado en la galería!\n'Pindora'"},
                          Case{"de", "Dein Look ist in der Galerie gespeichert!\n'Pindora'"}}) {
        SCOPED_TRACE(c.language);
        std::string gallery = dir + "/gallery-" + c.language;
        // No banner: one coming in between the save and the end would be a difference of timing.
        std::string options = "--gallery-dir '" + gallery + "' --language " + c.language + " --ads no_fill";
        Played open = Dressup(options, "save_look.txt");
        ASSERT_EQ(open.exitCode, 0) << open.err;
        EXPECT_EQ(open.dump["language"], c.language);
        EXPECT_TRUE(open.Object("Canvas/SafeArea/PopupScreenshot")["active"]);
        EXPECT_EQ(open.Fields("PopupScreenshot/Window/Message", "Text")["text"], c.success);
        EXPECT_EQ(open.Fields("TabClothes/Label", "Text")["text"], std::string(c.language) == "es" ? "Ropa" : "Kleidung")
            << "the rest of the screen speaks the language too";

        // The run before saved into this same gallery. Without clearing it, the count of pictures
        // below would include that one.
        std::filesystem::remove_all(gallery);
        Played closed = Dressup(options, "save_look_and_close.txt");
        ASSERT_EQ(closed.exitCode, 0) << closed.err;
        EXPECT_FALSE(closed.Object("Canvas/SafeArea/PopupScreenshot")["active"]);
        std::vector<std::string> pictures;
        for (const auto& entry : std::filesystem::directory_iterator(gallery)) pictures.push_back(entry.path().string());
        ASSERT_EQ(pictures.size(), 1u) << "one picture, and no part file beside it";
        EXPECT_EQ(pictures[0].find(gallery + "/Pindora_"), 0u) << pictures[0];
        PixelImage saved;
        std::string error;
        ASSERT_TRUE(Platform::ReadImage(pictures[0], saved, error)) << error;
        // The loop below reads both pictures at the same coordinates, so equal sizes are a
        // condition for it and not just a result to check.
        ASSERT_EQ(saved.width, closed.shot.width);
        ASSERT_EQ(saved.height, closed.shot.height);
        // The look at the screen's size, without the panels and buttons the screen has over it
        // (what exactly the photo takes is the next test's).
        int differing = 0;
        for (int y = 0; y < saved.height; ++y)
            for (int x = 0; x < saved.width; ++x) {
                Pixel a = saved.At(x, y), b = closed.shot.At(x, y);
                // A pixel counts once however many of its channels differ, and small differences
                // up to 16 are ignored. At 720 x 1280 more than 92160 pixels must differ.
                differing += std::abs(a.r - b.r) > 16 || std::abs(a.g - b.g) > 16 || std::abs(a.b - b.b) > 16;
            }
        EXPECT_GT(differing, saved.width * saved.height / 10) << "the photo is not the screen with its UI";
    }
}

TEST_F(SdlEndToEndTest, TheWindowShowsTheGamesColoursAndNameBeforeTheSceneLoads)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Platform::SdlBackendSettings settings;
    settings.contentDir = DRESSUP_CONTENT_DIR;
    settings.cacheDir = dir + "/cache";
    // No game is attached and no frame is run, so whatever the renderer holds below was drawn by
    // the constructor itself.
    Platform::SdlBackend window(settings);
    ASSERT_EQ(window.Error(), "");
    // The one window alive: the others of this process are gone.
    SDL_Window* shown = nullptr;
    // SDL numbers windows upwards from 1 and does not start again for a new one while it stays
    // loaded, so the id depends on which tests ran before. Unknown ids give null, and the scan
    // stops at the first window found.
    for (Uint32 id = 1; id < 10000 && !shown; ++id) shown = SDL_GetWindowFromID(id);
    ASSERT_TRUE(shown);
    SDL_Renderer* renderer = SDL_GetRenderer(shown);
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), 0);
    PixelImage splash;
    splash.width = w;
    splash.height = h;
    // SDL writes w * 4 bytes a row into this buffer, so it must be full size beforehand. RGBA32
    // names the byte order r, g, b, a on any machine, which is how the pixels are read back here.
    splash.pixels.assign(size_t(w) * size_t(h), Pixel{});
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, splash.pixels.data(), w * 4), 0) << SDL_GetError();
    EXPECT_TRUE(Near(splash.At(5, 5), 0xfde4ef, 3)) << Describe(splash.At(5, 5)) << ": the game's pink, not black";
    int name = 0;
    // Looks at the middle third of the height, with a wide tolerance so that the smoothed edges of
    // the letters count too.
    for (int y = h / 3; y < 2 * h / 3; ++y)
        for (int x = 0; x < w; ++x) name += Near(splash.At(x, y), 0x7a4de0, 40);
    EXPECT_GT(name, 500) << "the game's name in its purple";
}

TEST_F(SdlEndToEndTest, TheGalleryPhotoIsTheDollAndHerBackgroundWithoutTheUiOrTheBanner)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // Run once upright and once lying, since a photo with a fixed size or shape would pass in just
    // one of the two.
    for (auto [width, height] : {std::pair{720, 1280}, std::pair{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        Platform::SdlBackendSettings settings;
        settings.windowWidth = width;
        settings.windowHeight = height;
        settings.contentDir = DRESSUP_CONTENT_DIR;
        settings.cacheDir = dir + "/cache";
        auto backend = std::make_unique<Platform::SdlBackend>(settings);
        ASSERT_EQ(backend->Error(), "");
        Platform::SdlBackend& window = *backend;
        DressUpApp::Options options;
        options.dataDir = dir + "/data";
        // A folder for each width, because both passes share the test's temporary folder and each
        // expects to find exactly one picture.
        options.galleryDir = dir + "/gallery" + std::to_string(width);
        // No advertisement arrives by itself this way, so the banner set by hand below is the one
        // on the screen at a known size.
        options.ads = "no_fill";
        DressUpApp::GameApp game(options, std::move(backend));
        window.Attach(game.World());
        window.ShowOverlay(game.AdScreen());
        ASSERT_TRUE(game.LoadScene()) << game.Error();
        Platform::World& world = game.World();
        // Waits by the game's clock and not by a number of frames, since the step comes from
        // FrameDelta. The picture must be at rest, or the later comparison would depend on the
        // moment of capture.
        while (world.time.time < 0.8) { // the opening glide has come to rest
            ASSERT_TRUE(window.BeginFrame(world));
            world.RunFrame(window.FrameDelta());
            window.EndFrame(world);
        }
        // A banner over the game as the photo is taken.
        game.AdScreen().Banner(0) = {"AdMob", width, 112, true, false};
        world.FindObjectOfType<Platform::ScreenshotManager>()->Capture();
        // The gallery is listed only after this call has followed Capture. The plain screenshot
        // comes next with no frame run in between, so the photo and the screen show the same
        // moment.
        world.app->TakeRequestedCaptures();
        ASSERT_TRUE(world.app->CaptureScreenshot(dir + "/screen.png", 1));
        std::vector<std::string> pictures;
        for (const auto& entry : std::filesystem::directory_iterator(options.galleryDir)) pictures.push_back(entry.path().string());
        ASSERT_EQ(pictures.size(), 1u);
        PixelImage photo, screen, scene;
        std::string error;
        ASSERT_TRUE(Platform::ReadImage(pictures[0], photo, error)) << error;
        ASSERT_TRUE(Platform::ReadImage(dir + "/screen.png", screen, error)) << error;
        // What the camera shows: the same frame with every panel and button hidden.
        game.World().Find("Canvas")->SetActive(false);
        // Reads a new picture without running the world again, so nothing has moved since the
        // photo and the two can be held to zero differing pixels. The canvas is hidden only now
        // because the plain screenshot needed it visible.
        ASSERT_TRUE(window.ReadFrame(world, scene));
        ASSERT_EQ(photo.width, width);
        ASSERT_EQ(photo.height, height);
        ASSERT_EQ(scene.width, width);
        // Walks over a's size and reads b at the same places, so b must be at least as large. The
        // size checks above have to come first.
        auto differing = [&](const PixelImage& a, const PixelImage& b) {
            int n = 0;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x) {
                    Pixel p = a.At(x, y), q = b.At(x, y);
                    n += std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8;
                }
            return n;
        };
        EXPECT_EQ(differing(photo, scene), 0) << "the photo is the scene alone";
        EXPECT_GT(differing(photo, screen), width * height / 10) << "the screen had its panels, buttons and banner";
        // The banner is 112 pixels high at the bottom, so 50 pixels up is inside it. This shows it
        // really was on the screen, without which its absence from the photo would prove nothing.
        EXPECT_TRUE(Near(screen.At(width / 2, height - 50), 0xffffff, 4)) << "the banner was on the screen";
    }
}

TEST_F(SdlEndToEndTest, OnAndroidTheSystemDialogAsksOverTheGameAndAClickOnAllowLetsTheNextPressSave)
{
    std::string gallery = dir + "/gallery";
    Played asked = Dressup("--platform android --gallery-dir '" + gallery + "'", "save_look.txt");
    ASSERT_EQ(asked.exitCode, 0) << asked.err;
    // The folder may be missing or empty, and both are right. exists has to be asked first,
    // because is_empty throws for a path that is not there.
    EXPECT_FALSE(std::filesystem::exists(gallery) && !std::filesystem::is_empty(gallery)) << "the first press only asks";
    EXPECT_FALSE(asked.Object("Canvas/SafeArea/PopupScreenshot")["active"]);
    // The dialog's white card covers the middle of the dimmed screen.
    EXPECT_GT(asked.CountIn(120, 560, 600, 700, 0xfafafa, 4), 480 * 140 / 2) << "the dialog is drawn";

    // This run has a new data folder, so nothing of the first one's question carries over, and the
    // replay has to go through the dialog itself before it can save.
    Played saved = Dressup("--platform android --gallery-dir '" + gallery + "'", "allow_and_save.txt");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_NE(saved.err.find("android.permission.WRITE_EXTERNAL_STORAGE granted"), std::string::npos) << saved.err;
    EXPECT_TRUE(saved.Object("Canvas/SafeArea/PopupScreenshot")["active"]);
    // A default-constructed directory iterator is the end, so the distance is the number of
    // entries: one picture and no leftover beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(gallery), std::filesystem::directory_iterator()), 1);
}

TEST_F(SdlEndToEndTest, WindowedRunsThatCannotStartSayWhy)
{
    struct Case {
        std::string command;
        std::string message;
    };
    // The cases without a display also unset SDL_VIDEODRIVER, because earlier tests set it in this
    // process and the child would inherit it. The last two break the half-size limit: 700 + 700 =
    // 1400 is more than 640, and 150 + 60 = 210 is more than 200, by just 10.
    const std::vector<Case> cases = {
        {Command("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"),
         "dressup: no display found; run with --headless, or under Xvfb: xvfb-run -a scripts/run.sh"},
        {Command("--frames 1", "env -u HOME -u XDG_DATA_HOME " OFFSCREEN_DRIVERS),
         "dressup: no per-user data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR"},
        {Command("--window 720"), "dressup: --window needs a width and a height in pixels, 64 to 8192, like 720x1280, not \"720\""},
        {Command("--window 10x10"), "dressup: --window needs a width and a height in pixels, 64 to 8192, like 720x1280, not \"10x10\""},
        {Command("--safe-area 0,80,0"),
         "dressup: --safe-area needs four pixel counts, 0 or more, left,top,right,bottom like 0,80,0,0, not \"0,80,0\""},
        {Command("--safe-area 0,-1,0,0"),
         "dressup: --safe-area needs four pixel counts, 0 or more, left,top,right,bottom like 0,80,0,0, not \"0,-1,0,0\""},
        {Command("--headless --screenshot x.png"), "dressup: --screenshot needs the window: it cannot go with --headless"},
        // A display that does not answer: SDL would fall back to a window nobody sees.
        {Command("--frames 1", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4711"),
         "dressup: cannot open the display \":4711\": no X11 or Wayland display answered; run with --headless, or under Xvfb: "
         "xvfb-run -a scripts/run.sh"},
        {Command("--safe-area 0,700,0,700"),
         "dressup: --safe-area 0,700,0,700 leaves too little of the 720x1280 screen: the insets may take at most half its width "
         "(left + right) and half its height (top + bottom)"},
        {Command("--window 400x800 --safe-area 150,0,60,0"),
         "dressup: --safe-area 150,0,60,0 leaves too little of the 400x800 screen: the insets may take at most half its width "
         "(left + right) and half its height (top + bottom)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_NE(Exit(c.command), 0);
        std::string err = TestSupport::ReadFile(dir + "/stderr.txt");
        // Compares the first line exactly, so the reason has to come before any other output. If
        // there is no line break, find gives npos and the whole text is compared.
        EXPECT_EQ(err.substr(0, err.find('\n')), c.message);
    }
}

TEST(SdlTextMarkup, ColourTagsSplitTheTextAndOthersStayAsWritten)
{
    using Platform::Rgba8;
    using Platform::TextRun;
    // Named green is (0, 128, 0) and not full green. Six hex digits give an alpha of 255, as in
    // teal, while the eight-digit case below carries its own.
    const Rgba8 grey{51, 51, 51, 255}, red{255, 0, 0, 255}, green{0, 128, 0, 255}, teal{0x12, 0x34, 0x56, 255};
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    };
    // Colours nest: the inner closing tag goes back to red and not to the default. A tag left open
    // colours the rest of the text, and an empty one gives no run. An opening tag that is not
    // understood, such as "nope" or five digits, stays in the text, and so does the closing tag
    // that has nothing to close.
    const std::vector<Case> cases = {
        {"plain", {{"plain", grey}}},
        {"a <color=red>sale</color> now", {{"a ", grey}, {"sale", red}, {" now", grey}}},
        {"<color=#123456>x</color>", {{"x", teal}}},
        {"<color=#12345680>x", {{"x", {0x12, 0x34, 0x56, 0x80}}}},
        {"<color=\"GREEN\">x</color>", {{"x", green}}},
        {"<color=red>r<color=green>g</color>r</color>g", {{"r", red}, {"g", green}, {"r", red}, {"g", grey}}},
        {"<color=red></color>", {}},
        // Not ours, or broken: shown as written.
        {"<b>bold</b>", {{"<b>bold</b>", grey}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", grey}}},
        {"<color=#12345>x", {{"<color=#12345>x", grey}}},
        {"a </color> b", {{"a </color> b", grey}}},
        {"<color=red", {{"<color=red", grey}}},
    };
    // Grey is passed as the default, so a grey run means text outside any accepted tag. Comparing
    // whole lists also checks that neighbouring plain text comes back as one run and not in
    // pieces.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Platform::ParseColourMarkup(c.text, grey), c.runs);
    }
}

} // namespace
