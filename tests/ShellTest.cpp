// Screen adaptation: background, safe area, drag threshold and skybox.
#include "TestSupport.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "shell/SafeArea.h"

using namespace Platform;

namespace {

TEST(ShellTest, BackgroundSpansTheViewHeightAtTheOrigin)
{
    // The factor is the camera's half-height divided by 5: 7.5 / 5 = 1.5.
    for (auto [halfHeight, factor] : {std::pair{5.0f, 1.0f}, {7.5f, 1.5f}}) {
        TestSupport::Game game;
        game.Load(R"({"sprites": [{"name": "bg", "texture": "sprites/doll.svg", "rect": [0, 0, 400, 1000]}],
          "objects": [{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": )" +
                  std::to_string(halfHeight) + R"(}]},
            {"name": "Bg", "position": [3, 4, 5], "scale": [2, 3, 1],
             "components": [{"type": "SpriteRenderer", "sprite": "bg"}, {"type": "BackGroundScaler"}]}]})");
        SceneObject& bg = game.Object("Bg");
        EXPECT_EQ(bg.GetPosition(), (Vector3{0, 0, 0}));
        // The scale from the scene is multiplied, not replaced: with a half-height of 7.5, (2, 3)
        // becomes (3, 4.5). The depth scale ends up 0 whatever it was.
        EXPECT_EQ(bg.localScale, (Vector3{2 * factor, 3 * factor, 0})) << "half-height " << halfHeight;
    }
}

// Both canvases carry the component; what varies is whether the second has a child named SafeArea
// for it to fit. Its other child has a different name and must not be taken for the panel.
std::string Canvases(bool secondHasPanel)
{
    std::string panel = R"({"name": "SafeArea", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]})";
    return R"({"objects": [
      {"name": "First", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "SafeArea"}], "children": [)" + panel + R"(]},
      {"name": "Second", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "SafeArea"}], "children": [)" +
           (secondHasPanel ? panel : std::string(R"({"name": "Other", "components": [{"type": "RectTransform"}]})")) + "]}]}";
}

TEST(ShellTest, SafeAreaChangesRefitEveryPanelAndTheWatchingPassesOn)
{
    TestSupport::Game game;
    World& w = game.world();
    w.screen = {720, 1280, 96, {0, 0, 720, 1200}};
    game.Load(Canvases(true));
    auto anchors = [&](const std::string& path) {
        auto* rt = game.Object(path).GetComponent<RectTransform>();
        return std::pair{rt->anchorMin, rt->anchorMax};
    };
    // The safe area is 1200 of 1280 high and starts at the bottom, so the top anchor is 0.9375 and
    // the rest stay at the screen's edges.
    EXPECT_EQ(anchors("First/SafeArea"), (std::pair{Vector2{0, 0}, Vector2{1, 1200.0f / 1280}}));
    // The anchors are fractions of the screen: 36 / 720 and 64 / 1280 are both 0.05, and (36 +
    // 648) / 720 and (64 + 1152) / 1280 are both 0.95.
    w.screen.safeArea = {36, 64, 648, 1152};
    game.Frames(1);
    for (const char* path : {"First/SafeArea", "Second/SafeArea"})
        EXPECT_EQ(anchors(path), (std::pair{Vector2{0.05f, 0.05f}, Vector2{0.95f, 0.95f}})) << path;

    w.Destroy(game.Object("First"));
    // A frame passes between the removal and the next change, so that the second component can
    // take over the watching first.
    game.Frames(1);
    w.screen.safeArea = {0, 0, 720, 1280};
    game.Frames(1);
    EXPECT_EQ(anchors("Second/SafeArea"), (std::pair{Vector2{0, 0}, Vector2{1, 1}})) << "the second watches now";
}

TEST(ShellTest, ACanvasWithoutASafeAreaChildIsLeftAlone)
{
    TestSupport::Game game;
    game.Load(Canvases(false));
    auto* other = game.Object("Second/Other").GetComponent<RectTransform>();
    game.world().screen.safeArea = {10, 10, 700, 1260};
    game.Frames(1);
    // The anchors keep their centred default, although the safe area has changed and the first
    // canvas has a panel.
    EXPECT_EQ(other->anchorMin, (Vector2{0.5f, 0.5f}));
}

TEST(ShellTest, TurningAPhoneNotifiesOnceAndASizeChangeAloneToo)
{
    TestSupport::Game game;
    game.app().platform = RuntimePlatform::Android;
    game.Load(Canvases(true));
    game.Frames(1); // the screen as the first SafeArea found it
    int raised = 0;
    // Subscribed after the first frame, so that raising the event for the starting screen does not
    // count.
    auto token = SafeArea::OnResolutionOrOrientationChanged(game.world()).Subscribe([&] { ++raised; });
    game.world().screen.width = 1280;
    game.world().screen.height = 720;
    game.Frames(1);
    EXPECT_EQ(raised, 1) << "the turn stores the new size, so the size test finds nothing more";
    // 1000 x 720 is still wider than high, so this change can be noticed by its size alone.
    game.world().screen.width = 1000; // the size alone, same orientation
    game.Frames(1);
    EXPECT_EQ(raised, 2);
    // The handler refers to a local counter and must be gone before that is.
    SafeArea::OnResolutionOrOrientationChanged(game.world()).Unsubscribe(token);
}

// The last seen screen outlives every SafeArea: a change while none was alive is noticed by
// the next one, on its first frame.
TEST(ShellTest, TheScreenSeenLastIsKeptWhenNoSafeAreaIsAlive)
{
    TestSupport::Game game;
    World& w = game.world();
    w.screen = {720, 1280, 96, {0, 0, 720, 1280}};
    game.Load(Canvases(true));
    game.Frames(1);
    w.Destroy(game.Object("First"));
    w.Destroy(game.Object("Second"));
    game.Frames(1);

    // The width changes while no component is alive to see it, and the scene is then loaded anew
    // with two fresh ones.
    w.screen = {800, 1280, 96, {0, 40, 800, 1200}};
    game.Load(Canvases(true));
    int raised = 0;
    // Subscribed after loading, so the one notice counted comes from the first frame.
    auto token = SafeArea::OnResolutionOrOrientationChanged(game.world()).Subscribe([&] { ++raised; });
    game.Frames(1);
    EXPECT_EQ(raised, 1) << "the new width was noticed";
    game.Frames(1);
    // The first frame stored the new size, so the second finds nothing changed.
    EXPECT_EQ(raised, 1);
    SafeArea::OnResolutionOrOrientationChanged(game.world()).Unsubscribe(token);
}

TEST(ShellTest, DragThresholdScalesWithTheCanvasHalvesToEven)
{
    // The threshold is 5 times the scale. 12.5 goes down to 12 and 13.5 up to 14, both to the even
    // neighbour; rounding halves up would give 13 for the first, and cutting off would give 13 for
    // the second.
    for (auto [scale, threshold] : {std::pair{2.5f, 12}, {2.7f, 14}, {1.0f, 5}}) {
        TestSupport::Game game;
        game.Load(R"({"objects": [{"id": "c", "name": "Canvas", "components": [{"type": "RectTransform"},
            {"type": "Canvas", "scaleFactorOverride": )" + std::to_string(scale) + R"(}]},
          {"name": "Events", "components": [{"type": "EventSystem"}, {"type": "EventSystemDragFix", "rootCanvas": "c", "dragThreshold": 5}]}]})");
        game.Frames(1);
        EXPECT_EQ(game.world().FindObjectOfType<EventSystem>()->pixelDragThreshold, threshold) << scale;
    }
}

TEST(ShellTest, SkyboxGetsItsFrontTextureOnlyWhenBothAreSet)
{
    TestSupport::Game game;
    // Two materials, so that the one whose selector has no texture can be seen to stay untouched
    // beside the one that gets it. No frame is run: the texture must be in place once loading is
    // done.
    game.Load(R"({"textures": [{"name": "sky", "path": "sprites/doll.svg"}],
      "materials": [{"name": "both"}, {"name": "alone"}],
      "objects": [{"name": "A", "components": [{"type": "SkyboxSelector", "skyboxMaterial": "both", "skyboxTexture": "sky"}]},
                  {"name": "B", "components": [{"type": "SkyboxSelector", "skyboxMaterial": "alone"}]}]})");
    EXPECT_EQ(game.world().assets.Get<Material>("both")->GetTexture("_FrontTex"), game.world().assets.Get<Texture>("sky"));
    EXPECT_EQ(game.world().assets.Get<Material>("alone")->GetTexture("_FrontTex"), nullptr);
}

} // namespace
