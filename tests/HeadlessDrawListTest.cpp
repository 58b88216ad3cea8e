// What a frame draws, checked on the draw list the headless backend builds as a window would,
// without a window: worn items at the doll's slot in their order, hidden panels drawing
// nothing, and the advertisement's card over the game while it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "TestSupport.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/drawing/DrawList.h"
#include "platform/sim/SimAdScreen.h"
#include "platform/ui/Text.h"

namespace {

using Platform::DrawCommand;
using Platform::DrawList;

// What Start hands back. The game takes over the backend it is built with, so the raw pointer here
// is borrowed and must not be used once the game is gone. When the options don't parse, both
// pointers stay null, so a test asserts on the error before it touches either.
struct DrawnRun {
    std::unique_ptr<DressUpApp::GameApp> game;
    Platform::HeadlessBackend* backend = nullptr;
    std::string error;
};

// `overlay`: the advertising stand-ins' card and banners are drawn over the game.
DrawnRun Start(std::vector<std::string> args, const std::string& dir, bool overlay = false)
{
    // The shared options go in front, so the caller's own follow them on the command line.
    args.insert(args.begin(), {"--headless", "--data-dir", dir});
    DressUpApp::ParsedOptions parsed = DressUpApp::ParseOptions(args);
    DrawnRun run;
    if (!parsed.error.empty()) {
        run.error = parsed.error;
        return run;
    }
    // The order matters: the raw pointer is taken before the move empties the unique_ptr, and draw
    // lists are switched on before the game exists to draw a frame. The overlay has to wait for
    // the game, which owns the ad screen, but is set before Run so that the frames include it.
    auto backend = std::make_unique<Platform::HeadlessBackend>();
    run.backend = backend.get();
    backend->BuildDrawLists(DRESSUP_CONTENT_DIR);
    run.game = std::make_unique<DressUpApp::GameApp>(parsed.options, std::move(backend));
    if (overlay) run.backend->ShowOverlay(run.game->AdScreen());
    // Stops at the first step that fails, so Run is never reached on a scene that did not load.
    if (!run.game->Error().empty() || !run.game->LoadScene() || !run.game->Run()) run.error = run.game->Error();
    return run;
}

std::string Replay(const char* name) { return std::string(DRESSUP_TEST_DIR "/replays/") + name; }

// Looks only through objects that have a SpriteRenderer, and compares the name of the direct
// parent, not of any ancestor. The first match wins; null means there is none. The world keeps
// ownership of the result.
const Platform::SceneObject* Child(const Platform::World& world, const std::string& parent, const std::string& name)
{
    for (Platform::SpriteRenderer* r : world.FindObjectsOfType<Platform::SpriteRenderer>()) {
        const Platform::SceneObject& o = r->GetSceneObject();
        if (o.GetName() == name && o.GetParent() && o.GetParent()->GetName() == parent) return &o;
    }
    return nullptr;
}

// The index of the command that draws the object's sprite where the camera shows it, to the
// pixel (the list's screen has its origin at the top left); -1 when none does. The same
// picture may be drawn elsewhere too (an item's button shows it).
int CommandOf(const DrawList& list, const Platform::World& world, const Platform::SceneObject& object)
{
    const auto* renderer = object.GetComponent<Platform::SpriteRenderer>();
    const Platform::Camera* camera = Platform::Camera::Main(world);
    if (!renderer || !renderer->sprite || !camera) return -1;
    const Platform::Bounds bounds = renderer->GetBounds();
    const Platform::Vector3 low = camera->WorldToScreenPoint(bounds.Min()), high = camera->WorldToScreenPoint(bounds.Max());
    // The camera's y grows upwards and the list's grows downwards, so the top edge comes from the
    // high corner. On a screen 1000 high, a sprite from y 500 to y 700 has its target at y 300 and
    // ends at y 500.
    const float h = float(world.screen.height);
    auto near = [](float a, float b) { return std::abs(a - b) <= 1; };
    int found = -1;
    for (size_t i = 0; i < list.Count(); ++i) {
        const DrawCommand& c = list.Commands()[i];
        if (!c.path || *c.path != renderer->sprite->texture) continue;
        if (!near(c.target.x, low.x) || !near(c.target.x + c.target.w, high.x) || !near(c.target.y, h - high.y) ||
            !near(c.target.y + c.target.h, h - low.y))
            continue;
        // A second match fails the test without stopping it; the index returned is then that of
        // the last match.
        EXPECT_EQ(found, -1) << object.GetName() << " is drawn once";
        found = int(i);
    }
    return found;
}

// Matches a command's whole text, not a part of it. A negative index marks a command without text
// and must be skipped before the lookup.
bool HasText(const DrawList& list, const std::string& text)
{
    for (const DrawCommand& c : list.Commands())
        if (c.text >= 0 && list.Text(c.text).text == text) return true;
    return false;
}

// Each test gets a fresh directory. The runs are locals of the test body, so their games are
// destroyed before TearDown deletes the files beneath them.
class HeadlessDrawListTest : public ::testing::Test {
protected:
    std::string dir = TestSupport::MakeTempDir();
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(HeadlessDrawListTest, AWornItemIsDrawnAtTheDollsSlotOverTheSkinAndUnderWhatIsInFrontOfIt)
{
    DrawnRun run = Start({"--scene", DRESSUP_TEST_DIR "/scenes/screen.json", "--replay", Replay("wear_yellow_top.txt")}, dir + "/a");
    ASSERT_EQ(run.error, "");
    const Platform::World& world = run.game->World();
    const DrawList& list = run.backend->LastFrame();
    ASSERT_GT(list.Count(), 0u);
    EXPECT_EQ(Child(world, "Doll", "Red T-Shirt(Clone)"), nullptr) << "taken off";
    const Platform::SceneObject* top = Child(world, "Doll", "Yellow T-Shirt(Clone)");
    const Platform::SceneObject* skin = Child(world, "Doll", "Skin Light(Clone)");
    ASSERT_TRUE(top && skin);
    const int topAt = CommandOf(list, world, *top), skinAt = CommandOf(list, world, *skin);
    ASSERT_GE(topAt, 0) << "the worn top is drawn at its slot";
    ASSERT_GE(skinAt, 0);
    // Commands are drawn in list order, so a higher index lies on top.
    EXPECT_LT(skinAt, topAt) << "the top over the skin";

    // Every sprite the doll wears in the order its sorting says, the later of a tie on top.
    std::vector<std::pair<int, int>> drawn; // (command index, sorting order)
    for (size_t i = 0; i < top->GetParent()->ChildCount(); ++i) {
        const Platform::SceneObject& slot = *top->GetParent()->GetChild(i);
        const auto* r = slot.GetComponent<Platform::SpriteRenderer>();
        if (!r || !slot.IsActiveInHierarchy()) continue;
        if (int at = CommandOf(list, world, slot); at >= 0) drawn.push_back({at, r->sortingOrder});
    }
    // Without enough sprites the ordering loop below would pass having compared little or nothing.
    ASSERT_GT(drawn.size(), 3u);
    // Pairs sort by command index first, which gives the order of drawing; the sorting orders must
    // then never fall. (12, 1), (15, 3), (18, 3) passes, while (12, 3), (15, 1) fails.
    std::sort(drawn.begin(), drawn.end());
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_LE(drawn[i - 1].second, drawn[i].second) << "command " << drawn[i].first;
}

TEST_F(HeadlessDrawListTest, AHiddenPanelDrawsNothingAndShownItDrawsItsTexts)
{
    // Two runs of the same scene, one with the popup left closed and one with it opened by the
    // replay. Separate data directories keep one run's files out of the other.
    DrawnRun plain = Start({"--scene", DRESSUP_TEST_DIR "/scenes/screen.json", "--frames", "10"}, dir + "/plain");
    DrawnRun asked = Start({"--scene", DRESSUP_TEST_DIR "/scenes/screen.json", "--replay", Replay("ask_to_take_off.txt")}, dir + "/asked");
    ASSERT_EQ(plain.error, "");
    ASSERT_EQ(asked.error, "");
    // The popup's texts, and of them those no other text of the scene has.
    std::vector<std::string> own, elsewhere;
    for (Platform::Text* t : asked.game->World().FindObjectsOfType<Platform::Text>(true)) {
        bool inPopup = false;
        // Climbs from the text's own object to the root, so a text nested at any depth in the
        // popup counts as inside it. One that is inside but inactive still goes to the elsewhere
        // list.
        for (const Platform::SceneObject* o = &t->GetSceneObject(); o; o = o->GetParent()) inPopup = inPopup || o->GetName() == "PopupUnequip";
        (inPopup && t->GetSceneObject().IsActiveInHierarchy() ? own : elsewhere).push_back(t->text);
    }
    ASSERT_FALSE(own.empty()) << "the popup is open";
    for (const std::string& text : own) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(HasText(asked.backend->LastFrame(), text)) << "shown, its text is drawn";
        // A text that also appears elsewhere in the scene may rightly be drawn while the popup is
        // closed, so its absence proves nothing and is not checked.
        if (std::find(elsewhere.begin(), elsewhere.end(), text) == elsewhere.end()) {
            EXPECT_FALSE(HasText(plain.backend->LastFrame(), text)) << "hidden, it draws nothing";
        }
    }
    EXPECT_TRUE(HasText(asked.backend->LastFrame(), "Take it off?"));
    EXPECT_GT(asked.backend->LastFrame().Count(), plain.backend->LastFrame().Count());
}

TEST_F(HeadlessDrawListTest, TheAdvertisementsCardIsDrawnOverTheGameWhileAnInterstitialShows)
{
    DrawnRun run = Start({"--platform", "android", "--ads", "fast", "--replay", Replay("interstitial_after_reset.txt")}, dir + "/ad", true);
    ASSERT_EQ(run.error, "");
    ASSERT_TRUE(run.game->AdScreen().IsShowing());
    const Platform::World& world = run.game->World();
    const DrawList& list = run.backend->LastFrame();
    const auto& commands = list.Commands();
    // The card's backdrop fills the screen in its own colour, over every picture of the scene.
    const Platform::ScreenRect whole{0, 0, float(world.screen.width), float(world.screen.height)};
    // The backdrop is recognised by three things together: no picture, a target exactly the size
    // of the screen, and this exact colour. Its position then splits the list into the game before
    // it and the card from it onwards.
    auto backdrop = std::find_if(commands.begin(), commands.end(), [&](const DrawCommand& c) {
        return !c.picture && c.target == whole && c.colour == Platform::Rgba8{43, 24, 64, 255};
    });
    // Has to be fatal: with no backdrop the range after it would be empty, and the none_of check
    // would pass without looking at anything.
    ASSERT_NE(backdrop, commands.end());
    EXPECT_TRUE(std::none_of(backdrop, commands.end(), [](const DrawCommand& c) { return c.path != nullptr; }))
        << "no scene picture over the card";
    auto after = [&](const std::string& text) {
        return std::any_of(backdrop, commands.end(), [&](const DrawCommand& c) { return c.text >= 0 && list.Text(c.text).text == text; });
    };
    EXPECT_TRUE(after("Interstitial"));
    // The network's name is read from the card being shown, so the test does not depend on which
    // network filled the ad.
    EXPECT_TRUE(after(run.game->AdScreen().Card().network + " - test ad"));
    EXPECT_TRUE(after("X")) << "its close button";
    EXPECT_TRUE(std::any_of(commands.begin(), backdrop, [](const DrawCommand& c) { return c.path != nullptr; })) << "the game under it";
}

} // namespace
