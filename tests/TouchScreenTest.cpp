// Touch input: events from the first finger or the mouse, with presses on the UI filtered out.
#include "TestSupport.h"
#include "framework/TouchScreen.h"
#include "platform/ui/EventSystem.h"

using namespace Platform;
using Tovi::TouchScreen;

namespace {

// A canvas with one button in the middle of a 720 x 1280 screen (pixels 310..410, 590..690).
std::string TouchScene(float scaleFactor)
{
    // The button's size is divided by the scale factor so that it covers the same pixels at any
    // scale: at 2 it is 50 units, and 50 * 2 = 100 pixels. The tolerance stays 10 in the JSON,
    // which leaves the scaling to the component under test.
    return R"({"objects": [
      {"name": "Camera", "components": [{"type": "Camera"},
        {"type": "TouchScreen", "rootUICanvas": "canvas", "tapTolerancePixels": 10}]},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Canvas", "scaleFactorOverride": )" +
           std::to_string(scaleFactor) + R"(}, {"type": "GraphicRaycaster"}],
       "children": [{"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [)" +
           std::to_string(100 / scaleFactor) + "," + std::to_string(100 / scaleFactor) + R"(]}, {"type": "Image"}, {"type": "Button"}]}]}]})";
}

// Drives input one frame at a time and records what the TouchScreen reports as short strings, so
// that a test compares the content and the order of events in one go. Load must run first, since
// it sets `touch` and subscribes the recorders.
class TouchScreenTest : public ::testing::Test {
protected:
    TestSupport::Game game;
    TouchScreen* touch = nullptr;
    std::vector<std::string> events;

    void Load(float scaleFactor = 1)
    {
        game.Load(TouchScene(scaleFactor));
        touch = game.world().FindObjectOfType<TouchScreen>();
        // The int casts cut off fractions: a position of 120.5 is recorded as 120, and a drag of
        // 9.5 as 9.
        auto at = [](Vector3 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
        // The handlers outlive this call, so the local formatter is captured by value; the
        // reference capture reaches `events` through the fixture.
        touch->OnTouchDownEvent.Subscribe([&, at](Vector3 p) { events.push_back("down " + at(p)); });
        touch->OnTouchUpEvent.Subscribe([&, at](Vector3 p) { events.push_back("up " + at(p)); });
        touch->OnTapEvent.Subscribe([&, at](Vector3 p) { events.push_back("tap " + at(p)); });
        touch->OnDragEvent.Subscribe([&, at](Vector3 d, Vector3 p) { events.push_back("drag " + at(d) + " " + at(p)); });
        touch->OnCanceledTapEvent.Subscribe([&] { events.push_back("canceled"); });
    }
    // One frame with the given fingers.
    void Fingers(std::vector<Touch> touches)
    {
        Input& input = game.world().input;
        input.BeginFrame();
        input.touches = std::move(touches);
        game.world().RunFrame();
    }
    void Finger(TouchPhase phase, float x, float y) { Fingers({{0, {x, y}, phase}}); }
    void Mouse(bool down, bool held, bool up, float x, float y)
    {
        Input& input = game.world().input;
        input.BeginFrame();
        // A finger left over from an earlier frame would keep the mouse from being heard.
        input.touches.clear();
        input.mousePosition = {x, y, 0};
        input.mouseButtonDown = down;
        input.mouseButtonHeld = held;
        input.mouseButtonUp = up;
        game.world().RunFrame();
    }
};

TEST_F(TouchScreenTest, ToleranceFollowsTheCanvasScaleAndSetsTheDragThreshold)
{
    struct Case {
        float scale;
        float tolerance;
        int threshold;
    };
    for (Case c : {Case{2, 20, 20}, {1.25f, 12.5f, 12}, {1.35f, 13.5f, 14}}) {
        // A game of its own per case keeps the lookups from finding the TouchScreen or EventSystem
        // of an earlier case.
        TestSupport::Game other;
        other.Load(TouchScene(c.scale));
        EXPECT_FLOAT_EQ(other.world().FindObjectOfType<TouchScreen>()->tapTolerancePixels, c.tolerance);
        EXPECT_EQ(other.world().FindObjectOfType<EventSystem>()->pixelDragThreshold, c.threshold) << "halves go to even";
    }
}

TEST_F(TouchScreenTest, AMoveOfExactlyTheToleranceIsStillATap)
{
    Load(2); // tolerance 20
    Finger(TouchPhase::Began, 100, 100);
    Finger(TouchPhase::Moved, 120, 100);
    Finger(TouchPhase::Ended, 120, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"down 100,100", "up 120,100", "tap 120,100"}));
    events.clear();
    Finger(TouchPhase::Began, 100, 100);
    // 20.5 pixels is just past the tolerance of 20, so this becomes a drag whose first delta
    // counts from the press. The next delta is 130 - 120.5 = 9.5. The release adds a drag of zero
    // after the touch-up and gives no tap.
    Finger(TouchPhase::Moved, 120.5f, 100);
    Finger(TouchPhase::Moved, 130, 100);
    Finger(TouchPhase::Ended, 130, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"down 100,100", "drag 20,0 120,100", "drag 9,0 130,100", "up 130,100",
                                                "drag 0,0 130,100"}));
}

TEST_F(TouchScreenTest, TheUiFiltersPressesThatStartOrEndOnIt)
{
    Load();
    // Begins and ends on the button: nothing at all.
    Finger(TouchPhase::Began, 360, 640);
    Finger(TouchPhase::Ended, 362, 640);
    EXPECT_EQ(events, (std::vector<std::string>{}));
    // Begins on the button, ends off the UI: no touch-down, but touch-up and tap.
    Finger(TouchPhase::Began, 360, 640);
    Finger(TouchPhase::Moved, 361, 640);
    // The finger lifts far from the press, yet this is a tap: the one Moved frame went a single
    // pixel, and the jump arrives with the Ended phase.
    Finger(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"up 100,100", "tap 100,100"}));
    events.clear();
    // Begins off the UI, ends on it: touch-down only.
    Finger(TouchPhase::Began, 300, 640);
    // The button's left edge is at 310, so 300 is beside it and 330 is on it.
    Finger(TouchPhase::Ended, 330, 640);
    EXPECT_EQ(events, (std::vector<std::string>{"down 300,640"}));
}

TEST_F(TouchScreenTest, OnlyTheFirstFingerCountsAndTheMouseWaitsForNoFinger)
{
    Load();
    Fingers({{0, {100, 100}, TouchPhase::Began}});
    game.world().input.mouseButtonDown = true; // ignored while a finger is down
    Fingers({{0, {100, 100}, TouchPhase::Stationary}, {1, {500, 500}, TouchPhase::Began}});
    // The first finger is cancelled in the same frame in which the second one lifts; the second
    // leaves no event of its own.
    Fingers({{0, {100, 100}, TouchPhase::Canceled}, {1, {500, 500}, TouchPhase::Ended}});
    EXPECT_EQ(events, (std::vector<std::string>{"down 100,100", "canceled"}));
}

TEST_F(TouchScreenTest, MouseDragsSpanFromThePressAndEndOnlyOffTheUi)
{
    Load();
    Mouse(true, true, false, 100, 100);
    Mouse(false, true, false, 105, 100); // within the tolerance: nothing, base stays at the press
    // The first drag covers the whole 15 pixels from the press, not the 10 since the last frame.
    // After that the deltas run from the frame before: 5, then 10 on release.
    Mouse(false, true, false, 115, 100);
    Mouse(false, true, false, 120, 100);
    Mouse(false, false, true, 130, 100);
    EXPECT_EQ(events, (std::vector<std::string>{"down 100,100", "drag 15,0 115,100", "drag 5,0 120,100", "up 130,100",
                                                "drag 10,0 130,100"}));
    events.clear();
    Mouse(true, true, false, 100, 640);
    Mouse(false, true, false, 200, 640);
    Mouse(false, false, true, 360, 640); // released over the button: no up, no last drag
    EXPECT_EQ(events, (std::vector<std::string>{"down 100,640", "drag 100,0 200,640"}));
    // The drag state is cleared although the release over the button reported nothing.
    EXPECT_FALSE(touch->bIsDragging);
}

} // namespace
