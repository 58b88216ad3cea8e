// The UI layer headless: layout maths, hit testing, pointer routing, scene-bound calls,
// scrolling, layout groups and flag-driven tweens.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/graphics/SpriteRenderer.h"
#include "platform/app/PlatformRegistration.h"
#include "platform/runtime/ComponentRegistry.h"
#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/StateDump.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/runtime/World.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

using namespace Platform;

// A target for button calls that writes down what reached it.
class CallRecorder : public Component {
    // The macro must declare Description(), as nothing else in the class does and its body stands
    // below. A scene can name the type once that description is in the registry.
    PLATFORM_COMPONENT(CallRecorder)
public:
    // One entry for each call, in the order of arrival, written as the method name and its
    // argument. Tests compare the whole list, so a call too many, one missing or a swapped pair
    // fails alike. Some code listeners write here too.
    std::vector<std::string> calls;
    void Ping() { Note("Ping"); }
    void Count(int n) { Note("Count", n); }
    void Flag(bool b) { Note("Flag", b ? "true" : "false"); }
    void Ratio(float f) { Note("Ratio", f); }
    void Label(const std::string& s) { Note("Label", s); }
    // A null object is written as "none", so that a scene's null argument can be told from a call
    // that never came. Otherwise the full path is kept, which tells a copy from its original.
    void Pick(SceneObject* o) { Note("Pick", o ? o->Path() : "none"); }

private:
    // T can't be deduced from a default argument, so Note("Ping") falls back to const char* and an
    // empty value. Flag lands on the same type, because the two literals of its conditional have
    // different lengths and decay to pointers.
    template <class T = const char*>
    void Note(const char* what, const T& value = "")
    {
        std::ostringstream line;
        line << what;
        // The choice has to be made at compile time: `*value` would not compile for an int or a
        // float. A C string is written only when it isn't empty, so Ping leaves no trailing space,
        // while a std::string is written even when empty: Label("") would give "Label ".
        if constexpr (!std::is_same_v<T, const char*>) line << " " << value;
        else if (*value) line << " " << value;
        calls.push_back(line.str());
    }
};

const ClassDescription& CallRecorder::Description()
{
    // Built on the first use and then shared by the registries of all the fixtures. The order of
    // the operations shows: the load error for an unknown method lists them as "Ping, Count, Flag,
    // Ratio, Label, Pick", and a test below compares that text.
    static const ClassDescription d{ClassBuilder<CallRecorder, Component>("CallRecorder")
                                        .Operation("Ping", &CallRecorder::Ping)
                                        .Operation("Count", &CallRecorder::Count)
                                        .Operation("Flag", &CallRecorder::Flag)
                                        .Operation("Ratio", &CallRecorder::Ratio)
                                        .Operation("Label", &CallRecorder::Label)
                                        .Operation("Pick", &CallRecorder::Pick)};
    return d;
}

// A canvas of 720 x 1280 pixels at one unit a pixel, with an event system beside it; `more`
// objects come first in the scene.
std::string CanvasScene(const std::string& children, const std::string& more = "")
{
    // The comma after `more` is added here, and only when there is something to part, so callers
    // pass their objects without one at the end. `children` may be empty, which leaves a valid
    // empty array. Coming first matters for `more`: an event system in it is enabled before the
    // one here.
    return R"({"objects": [)" + (more.empty() ? "" : more + ", ") + R"(
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleFactorOverride": 1},
                                          {"type": "GraphicRaycaster"}],
         "children": [)" + children + "]}]}";
}

// gtest makes a new fixture for each test, so every test starts with an empty World. Loading runs
// no frame; a test that needs one, for a layout or an animator to act, runs it itself with
// RunFrame, Mouse or Gesture.
class UiTest : public ::testing::Test {
protected:
    UiTest()
    {
        RegisterPlatformComponents(registry);
        registry.Add(CallRecorder::Description());
    }

    // A failed ASSERT leaves this function, not the test that called it. The test then goes on
    // with what the World holds, and the first Get for something absent throws and ends it.
    void Load(const std::string& scene)
    {
        SceneLoadResult result = SceneLoader(world, registry).LoadBuffer(scene, "ui.json");
        ASSERT_TRUE(result.Ok()) << result.error;
    }
    // For scenes that are meant to be refused: the error is handed back without a check, so the
    // caller decides which part of the text matters.
    std::string LoadError(const std::string& scene)
    {
        return SceneLoader(world, registry).LoadBuffer(scene, "ui.json").error;
    }
    // It returns a reference, so there is nothing to give back when the object or its component is
    // absent. The exception ends the test there, as gtest reports it as a failure, instead of
    // letting it go on through a null pointer.
    template <class T>
    T& Get(const std::string& name)
    {
        SceneObject* o = world.Find(name);
        EXPECT_NE(o, nullptr) << name;
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("no component on " + name);
        return *c;
    }

    // One call is one frame. BeginFrame has to come before the new state and RunFrame after it, or
    // the event system would not see this frame's input. All three button flags are written each
    // time, so none is left over from the frame before.
    void Mouse(Vector2 p, bool down, bool held, bool up)
    {
        world.input.BeginFrame();
        world.input.mousePosition = {p.x, p.y, 0};
        world.input.mouseButtonDown = down;
        world.input.mouseButtonHeld = held;
        world.input.mouseButtonUp = up;
        world.RunFrame();
    }
    // Down at the first point, through the middle ones, up at the last.
    void Gesture(const std::vector<Vector2>& path)
    {
        // The path needs at least one point. With two there is no middle: down in one frame, up in
        // the next. The last point comes with the release and gets no held frame of its own, so a
        // drag that should be complete before the release names its last point twice.
        Mouse(path.front(), true, true, false);
        for (size_t i = 1; i + 1 < path.size(); ++i) Mouse(path[i], false, true, false);
        Mouse(path.back(), false, false, true);
    }

    World world;
    ComponentRegistry registry;
};

// The tolerance takes up float rounding in the anchor and scale sums. Each side is checked by
// itself, so a failure tells whether the place or the size is wrong.
void ExpectRect(Rect expected, Rect actual, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

// ---- canvas and rect transforms ------------------------------------------------------------

TEST_F(UiTest, CanvasScaleFactorBlendsWidthAndHeightInLogSpace)
{
    // The expected factor is (width / 720)^(1 - match) * (height / 1280)^match. For 1080 x 1280 at
    // 0.5 that is 1.5^0.5 * 1^0.5, about 1.225. For 1440 x 640 it is 2^0.5 * 0.5^0.5 = 1, as
    // doubling and halving cancel out. An override of 0 means none; any other here replaces the
    // result.
    struct Case {
        int width, height;
        float match, scaleOverride, expected;
    } cases[] = {
        {720, 1280, 0.5f, 0, 1},
        {1440, 2560, 0.3f, 0, 2},
        {1080, 1280, 0, 0, 1.5f},                   // follows the width
        {1080, 1280, 1, 0, 1},                      // follows the height
        {1080, 1280, 0.5f, 0, std::sqrt(1.5f)},     // halfway in log space, not 1.25
        {1440, 640, 0.5f, 0, 1},                    // twice as wide, half as high
        {1080, 1280, 0.5f, 1.25f, 1.25f},
    };
    // One canvas serves all the cases and no frame is run between them, so the factor has to be
    // worked out from the screen at the time of asking. A value kept from an earlier case would
    // fail the next.
    SceneObject& object = world.CreateObject("Canvas");
    Canvas& canvas = world.AddComponent<Canvas>(object);
    for (const Case& c : cases) {
        world.screen.width = c.width;
        world.screen.height = c.height;
        canvas.matchWidthOrHeight = c.match;
        canvas.scaleFactorOverride = c.scaleOverride;
        EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5) << c.width << "x" << c.height << " match " << c.match;
        // The pixel rectangle is the whole screen whatever the factor: with the override of 1.25
        // it is still 1080 x 1280.
        ExpectRect({0, 0, float(c.width), float(c.height)}, canvas.PixelRect(), "pixel rect");
    }
}

TEST_F(UiTest, ScreenRectsFollowAnchorsPivotScaleAndCanvasScale)
{
    // At a scale factor of 2 the 720 x 1280 screen is 360 x 640 canvas units.
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleFactorOverride": 2}],
      "children": [
        {"name": "Centred", "components": [{"type": "RectTransform", "anchoredPosition": [10, 20], "sizeDelta": [100, 50]}]},
        {"name": "Stretched", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40]}]},
        {"name": "TopLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                            "anchoredPosition": [10, -10], "sizeDelta": [100, 100]}]},
        {"name": "Corner", "scale": [0.5, 0.5, 1],
         "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 100]}],
         "children": [
           {"name": "Filler", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
           {"name": "Half", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "pivot": [0, 0],
                                            "sizeDelta": [0, -50], "anchoredPosition": [10, 0]}]}]}]}]})");
    // `local` is in canvas units from the object's own pivot, before its scale; `screen` is in
    // pixels from the bottom left. Centred: the anchor at 180, 320 plus 10, 20 gives 190, 340;
    // less half its size 140, 315; times 2 gives 280, 630. Half: its anchors start 100 units into
    // Corner, plus 10 is 110; at Corner's scale of 0.5 and the canvas's 2 that is 110 pixels, so
    // 520 + 110 = 630.
    struct Case {
        const char* name;
        Rect local, screen;
    } cases[] = {
        {"Canvas", {-180, -320, 360, 640}, {0, 0, 720, 1280}},
        {"Centred", {-50, -25, 100, 50}, {280, 630, 200, 100}},
        {"Stretched", {-170, -300, 340, 600}, {20, 40, 680, 1200}},
        {"TopLeft", {0, -100, 100, 100}, {20, 1060, 200, 200}},
        // Scaled by 0.5 about its pivot in the bottom right corner.
        {"Corner", {-200, 0, 200, 100}, {520, 0, 200, 100}},
        {"Filler", {-100, -50, 200, 100}, {520, 0, 200, 100}},
        // Right half of Corner, 50 units shorter, its pivot 10 units right of the split anchors' reference.
        {"Half", {0, 0, 100, 50}, {630, 0, 100, 50}},
    };
    // No frame has run since the load, so both rectangles have to come out right when first asked
    // for. Filler shows what a parent's scale does: its local size is Corner's unscaled 200 x 100
    // units, and on screen it covers exactly the same pixels as Corner.
    for (const Case& c : cases) {
        auto& rt = Get<RectTransform>(c.name);
        ExpectRect(c.local, rt.GetRect(), std::string(c.name) + " local");
        ExpectRect(c.screen, rt.GetScreenRect(), std::string(c.name) + " screen");
    }
}

// ---- hit testing ---------------------------------------------------------------------------

TEST_F(UiTest, RaycastListsTopmostFirstAcrossCanvasesAndClipsToViewports)
{
    // The overlay comes first in the scene but sorts above the main canvas.
    Load(CanvasScene(R"(
        {"name": "Background", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                              {"type": "Image"}]},
        {"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Caption", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Text", "text": "OK"}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [720, 1280]}, {"type": "Image"}]},
        {"name": "Scroll", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [200, 200]},
                                          {"type": "Image"}, {"type": "ScrollRect", "content": "list"}],
         "children": [{"id": "list", "name": "List", "components": [{"type": "RectTransform", "sizeDelta": [200, 600]}],
           "children": [
             {"name": "Outside", "components": [{"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [200, 100]}, {"type": "Image"}]},
             {"name": "Inside", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}]}]}]})",
                     R"({"name": "Overlay", "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 1, "scaleFactorOverride": 1},
                                         {"type": "GraphicRaycaster"}],
          "children": [{"name": "Badge", "components": [{"type": "RectTransform", "anchoredPosition": [300, 0]}, {"type": "Image"}]}]})"));
    // Scroll is centred on y 240 and spans 140 to 340. Outside is centred 200 higher, at 440, so
    // the third point lies within its rectangle but beyond the viewport and must miss it. List has
    // no graphic and so isn't among the hits at the fourth point, though it lies under it.
    struct Case {
        Vector2 point;
        std::vector<std::string> hits;
    } cases[] = {
        {{360, 640}, {"Button", "Background"}},  // the caption lets taps through; Hidden is inactive
        {{660, 640}, {"Badge", "Background"}},   // the higher canvas first
        {{360, 440}, {"Background"}},            // Outside lies beyond the scroll view's viewport
        {{360, 240}, {"Inside", "Scroll", "Background"}},
        {{5, 5}, {"Background"}},
    };
    // The event system is current right after the load, before any frame. The check is fatal
    // because the loop calls through the pointer.
    EventSystem* events = EventSystem::Current(world);
    ASSERT_NE(events, nullptr);
    for (const Case& c : cases) {
        PointerEventData e;
        e.position = c.point;
        std::vector<RaycastResult> results;
        events->RaycastAll(e, results);
        std::vector<std::string> names;
        // The names are compared as a list, so the order counts as well: a child comes before the
        // parent it is drawn on, as Inside before Scroll, and the background last.
        for (const RaycastResult& r : results) names.push_back(r.object->GetName());
        EXPECT_EQ(names, c.hits) << c.point.x << ", " << c.point.y;
        // The short question has to agree with the full list. Background covers the whole screen,
        // so the answer is yes at each of these points.
        EXPECT_EQ(events->IsPointerOverUi(c.point), !c.hits.empty());
    }
}

// ---- pointer routing -----------------------------------------------------------------------

class UiButtonTest : public UiTest {
protected:
    // The button covers 260 to 460 by 590 to 690 pixels, so 360, 640 is its centre. The recorder
    // stands outside the canvas, where it takes no part in hit testing. The two pointers kept here
    // hold as long as a test leaves these objects in place.
    void SetUp() override
    {
        Load(CanvasScene(R"({"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                                {"type": "Button", "onClick": [{"target": "recorder", "method": "Ping"}]}]})",
                         R"({"id": "recorder", "name": "Recorder", "components": [{"type": "CallRecorder"}]})"));
        button = &Get<Button>("Button");
        recorder = &Get<CallRecorder>("Recorder");
        // The listener writes into the same list as the scene's call, so the list also shows which
        // of the two ran first.
        button->AddListener([this] { recorder->calls.push_back("listener"); });
    }
    Button* button = nullptr;
    CallRecorder* recorder = nullptr;
};

TEST_F(UiButtonTest, MouseTapClicksOnlyWithoutADragAndOverTheSameButton)
{
    const Vector2 centre{360, 640};
    // The wiggle goes at most sqrt(6 * 6 + 5 * 5), about 7.8 pixels from the press, under the
    // threshold of 10; the 25 pixels of "drag away and back" are over it, and coming back doesn't
    // restore the click. The threshold of 10000 keeps a drag from starting at all, so those cases
    // test only where the button went down and up.
    struct Case {
        const char* name;
        std::vector<Vector2> path;
        bool interactable = true;
        int threshold = 10;
        bool clicks;
    } cases[] = {
        {"tap", {centre, centre}, true, 10, true},
        {"wiggle within the threshold", {centre, {366, 645}, {364, 640}}, true, 10, true},
        {"drag away and back", {centre, {385, 640}, centre}, true, 10, false},
        {"released off the button", {centre, {100, 100}}, true, 10000, false},
        {"not interactable", {centre, centre}, false, 10, false},
        {"down off the button, up on it", {{100, 100}, centre}, true, 10000, false},
    };
    // The cases share one button and one event system, so each sets the list, the interactable
    // flag and the threshold anew. Otherwise the "not interactable" case would also silence the
    // one after it.
    for (const Case& c : cases) {
        recorder->calls.clear();
        button->interactable = c.interactable;
        EventSystem::Current(world)->pixelDragThreshold = c.threshold;
        Gesture(c.path);
        std::vector<std::string> expected;
        if (c.clicks) expected = {"Ping", "listener"}; // scene calls before code listeners
        EXPECT_EQ(recorder->calls, expected) << c.name;
    }
}

// Two event systems: the one enabled first routes, and one that is disabled, deactivated or
// destroyed hands over to the other; with none, a tap does nothing.
TEST_F(UiTest, TheEarliestEnabledEventSystemRoutesAlone)
{
    Load(CanvasScene(R"({"name": "Button", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                            {"type": "Button", "onClick": [{"target": "recorder", "method": "Ping"}]}]})",
                     R"({"name": "Spare", "components": [{"type": "EventSystem"}]},
                        {"id": "recorder", "name": "Recorder", "components": [{"type": "CallRecorder"}]})"));
    // The pointers are fetched before any step changes the scene, and the table below also
    // resolves its event systems while it is being built. After the last step `spare` is no longer
    // used.
    EventSystem* spare = world.Find("Spare")->GetComponent<EventSystem>();
    SceneObject* main = world.Find("EventSystem");
    auto& calls = world.Find("Recorder")->GetComponent<CallRecorder>()->calls;
    // Two frames at the button's centre, then the number of calls that came through. Were both
    // event systems to route the same tap, this would be 2, so a count of 1 also proves that the
    // other one kept out.
    auto tap = [&] {
        calls.clear();
        Gesture({{360, 640}, {360, 640}});
        return calls.size();
    };
    // The steps build on each other and can't be reordered. Being enabled again puts `spare`
    // behind `main`, so it doesn't take over in the third step, but it is there when `main` goes
    // in the fourth. In the last step `main` is still inactive, which leaves none.
    struct Step {
        const char* name;
        std::function<void()> change;
        EventSystem* current;
    } steps[] = {
        {"both enabled: the first in the scene", [] {}, spare},
        {"the first disabled", [&] { spare->SetEnabled(false); }, main->GetComponent<EventSystem>()},
        {"enabled again, it comes after", [&] { spare->SetEnabled(true); }, main->GetComponent<EventSystem>()},
        {"the other's object deactivated", [&] { main->SetActive(false); }, spare},
        {"the last one destroyed", [&] { world.Destroy(spare->GetSceneObject()); world.RunFrame(); }, nullptr},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(EventSystem::Current(world), step.current) << step.name;
        // Current and the tap are checked together: the event system that is reported has to be
        // the one that routes, and a null one means that the tap reaches nothing.
        EXPECT_EQ(tap(), step.current ? 1u : 0u) << step.name;
    }
}

TEST_F(UiButtonTest, OnlyTheFirstFingerTaps)
{
    // Unlike Mouse, this changes the list of touches in place, since fingers stay in it from frame
    // to frame. The indexes below count on BeginFrame dropping the touches that ended in the frame
    // before.
    auto frame = [&](auto change) {
        world.input.BeginFrame();
        change(world.input.touches);
        world.RunFrame();
    };
    // The first finger goes down off the button and is the one that is followed. Finger 2 goes
    // down and up on the button, and finger 3 does so while 2 is still held; neither was the first
    // of its spell, so neither clicks, even after finger 1 has gone.
    frame([](auto& t) { t.push_back({1, {100, 100}, TouchPhase::Began}); });
    frame([](auto& t) { t.push_back({2, {360, 640}, TouchPhase::Began}); });
    frame([](auto& t) { t[0].phase = TouchPhase::Ended; }); // finger 2 is first now, but went down second
    frame([](auto& t) { t.push_back({3, {360, 640}, TouchPhase::Began}); });
    frame([](auto& t) { t[1].phase = TouchPhase::Ended; });
    frame([](auto& t) { t[0].phase = TouchPhase::Ended; });
    EXPECT_TRUE(recorder->calls.empty());

    // With no finger left on the screen, the next one down counts as the first again, though the
    // id 3 was used before. It moves by 2 and 1 pixels, well within the drag threshold, so this is
    // a tap.
    frame([](auto& t) { t.push_back({3, {360, 640}, TouchPhase::Began}); });
    frame([](auto& t) { t[0] = {3, {362, 641}, TouchPhase::Moved}; });
    frame([](auto& t) { t[0].phase = TouchPhase::Ended; });
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"Ping", "listener"}));

    // A cancelled touch is no tap.
    recorder->calls.clear();
    // The touch ends over the button where it began and without moving, so its phase is all that
    // tells it from a tap.
    frame([](auto& t) { t.push_back({4, {360, 640}, TouchPhase::Began}); });
    frame([](auto& t) { t[0].phase = TouchPhase::Canceled; });
    EXPECT_TRUE(recorder->calls.empty());
}

// ---- scene-bound calls ---------------------------------------------------------------------

std::string CallScene(const std::string& calls)
{
    // `calls` is the inside of the onClick array: one or more calls parted by commas, or a wrong
    // one on purpose. The recorder can be named as an object, "recorder", or as a component,
    // "rec". Its Image comes before the CallRecorder, so a call to the object has to look past the
    // first component for the one with the method.
    return CanvasScene(R"({"id": "item", "name": "Item", "components": [{"type": "RectTransform"}, {"type": "Image"},
                              {"type": "Button", "onClick": [)" + calls + "]}]}",
                       R"({"id": "recorder", "name": "Recorder", "components": [{"type": "Image"}, {"type": "CallRecorder", "id": "rec"}]})");
}

TEST_F(UiTest, PersistentCallsPassEachKindOfArgument)
{
    // The target is named in three ways: by the object, by the component, and by the object with a
    // component class. The argument "item" is the id of an object that holds this very button, so
    // it has to resolve within the same load; null must arrive as a null pointer and not as a
    // missing argument.
    Load(CallScene(R"({"target": "recorder", "method": "Ping"},
                      {"target": "rec", "method": "Count", "argument": -3},
                      {"target": "recorder", "component": "CallRecorder", "method": "Flag", "argument": true},
                      {"target": "recorder", "method": "Ratio", "argument": 0.5},
                      {"target": "recorder", "method": "Label", "argument": "hi"},
                      {"target": "recorder", "method": "Pick", "argument": "item"},
                      {"target": "recorder", "method": "Pick", "argument": null})"));
    // Press runs the calls directly, with no pointer and no frame, and they come in the order in
    // which the scene lists them.
    Get<Button>("Item").Press();
    EXPECT_EQ(Get<CallRecorder>("Recorder").calls,
              (std::vector<std::string>{"Ping", "Count -3", "Flag true", "Ratio 0.5", "Label hi", "Pick Canvas/Item", "Pick none"}));
}

TEST_F(UiTest, PersistentCallLoadingNamesWhatIsWrong)
{
    // `message` is a part of the error, not the whole. Arguments are not converted: 2.5 isn't
    // rounded, 1 isn't taken for true, 7 isn't turned into a text, and 3000000000 is refused
    // because it is over the largest 32-bit int, 2147483647. A missing argument is an error too
    // where the method takes one.
    struct Case {
        const char* call;
        const char* message;
    } cases[] = {
        {R"({"target": "recorder", "method": "Jump"})", R"(expected an operation of a component of object "recorder", but none has "Jump")"},
        {R"({"target": "rec", "method": "Jump"})", R"(expected an operation of CallRecorder (it has Ping, Count, Flag, Ratio, Label, Pick), got "Jump")"},
        {R"({"target": "recorder", "method": "Count", "argument": "three"})", R"("argument": expected an integer for CallRecorder.Count, got "three")"},
        {R"({"target": "recorder", "method": "Count", "argument": 2.5})", "expected an integer for CallRecorder.Count, got 2.5"},
        {R"({"target": "recorder", "method": "Count", "argument": 3000000000})", "expected an integer for CallRecorder.Count"},
        {R"({"target": "recorder", "method": "Flag", "argument": 1})", "expected a bool for CallRecorder.Flag, got 1"},
        {R"({"target": "recorder", "method": "Label", "argument": 7})", "expected a text for CallRecorder.Label, got 7"},
        {R"({"target": "recorder", "method": "Ping", "argument": 1})", "expected nothing, as CallRecorder.Ping takes no argument"},
        {R"({"target": "recorder", "method": "Ratio"})", "CallRecorder.Ratio takes a number"},
        {R"({"target": "recorder", "method": "Pick", "argument": "nobody"})", R"(but no object has id "nobody")"},
        {R"({"target": "ghost", "method": "Ping"})", R"(nothing has id "ghost")"},
        {R"({"target": "recorder", "component": "Text", "method": "Ping"})", "object \"recorder\", but it has no Text"},
        {R"({"target": "rec", "component": "Image", "method": "Ping"})", R"(expected CallRecorder, the class of component "rec", got "Image")"},
        {R"({"target": "recorder", "method": "Ping", "delay": 1})", R"(unknown key "delay")"},
        {R"({"method": "Ping"})", R"("target": expected the id of an object or a component, got none)"},
        {R"("recorder.Ping")", "expected a call"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(CallScene(c.call));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.call << "\n" << error;
        // Whatever is wrong within the call, the error also has to name the field it stands in, so
        // that the place can be found in a large scene.
        EXPECT_NE(error.find("field \"onClick\""), std::string::npos) << error;
        // All the cases load into the same World, so an object left by one of them would still be
        // there for the next. The failed load has to take back even the objects whose own
        // description was right.
        EXPECT_EQ(world.Find("Item"), nullptr) << "a failed load leaves nothing behind";
    }
}

TEST_F(UiTest, DuplicatedButtonPassesItsCopyAndKeepsOutsideTargets)
{
    Load(CallScene(R"({"target": "recorder", "method": "Pick", "argument": "item"})"));
    SceneObject& original = *world.Find("Item");
    // Listeners added in code are not part of the scene's data, so the copy must come without
    // them. Only the copy is pressed below, so this one fails the test if it was copied along.
    original.GetComponent<Button>()->AddListener([] { FAIL() << "code listeners stay with the original"; });
    SceneObject& copy = world.Instantiate(original, original.GetParent());
    auto& recorder = Get<CallRecorder>("Recorder");

    recorder.calls.clear();
    copy.GetComponent<Button>()->Press();
    // The argument pointed at the button's own object, which lies within what was copied, so in
    // the copy it points at the copy. The recorder lies outside and stays the shared target; a
    // copy that kept the old argument would record "Pick Canvas/Item".
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"Pick Canvas/Item(Clone)"});

    const PersistentCall& call = copy.GetComponent<Button>()->onClick.at(0);
    // The scene named the target by its object, but what is kept is the component that has the
    // method, so it is compared with the recorder itself.
    EXPECT_EQ(call.target.Get(), &recorder);
    // The dump writes references as paths rather than scene ids: an object as its path, a
    // component as the path, "#" and its class. If the copy isn't found in it, `dumped` stays null
    // and the comparison fails.
    nlohmann::json state = DumpState(world), dumped;
    for (const auto& object : state["objects"])
        if (object["path"] == "Canvas/Item(Clone)")
            for (const auto& component : object["components"])
                if (component["type"] == "Button") dumped = component["fields"]["onClick"];
    EXPECT_EQ(dumped, nlohmann::json::parse(R"json([{"target": "Recorder#CallRecorder", "method": "Pick", "argument": "Canvas/Item(Clone)"}])json"));
}

// ---- scrolling -----------------------------------------------------------------------------

// A 200 x 200 view in the middle of the screen over a column of ten 100-unit rows: the content
// grows to 1000 units, its top at the view's top.
std::string ScrollScene(bool inertia = true)
{
    // The view spans 540 to 740 in y. The list hangs by its top pivot from the view's top, so its
    // anchored y is the distance scrolled: 0 shows the first rows, 1000 - 200 = 800 the last. Its
    // own height of 0 shows that the layout group has to size it. Every row calls the same
    // recorder, so a tap counts wherever the list stands.
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += std::string(i ? "," : "") + R"({"name": "Row)" + std::to_string(i) +
                R"(", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                                     {"type": "Button", "onClick": [{"target": "recorder", "method": "Ping"}]}]})";
    return CanvasScene(R"({"name": "Scroll", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
                            {"type": "ScrollRect", "content": "list", "horizontal": false, "inertia": )" +
                           std::string(inertia ? "true" : "false") + R"(}],
          "children": [{"id": "list", "name": "List", "components": [
              {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [200, 0]},
              {"type": "VerticalLayoutGroup"}], "children": [)" +
                           rows + "]}]}",
                       R"({"id": "recorder", "name": "Recorder", "components": [{"type": "CallRecorder"}]})");
}

TEST_F(UiTest, NormalizedPositionsMapTheContentEndsAndClamp)
{
    Load(ScrollScene());
    auto& scroll = Get<ScrollRect>("Scroll");
    auto& list = Get<RectTransform>("List");
    // Measured before any frame: the layout runs when asked.
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(list.GetRect().height, 1000);
    // The position 1 is the top of the content and 0 its end, so y = (1 - position) * 800: 0.25
    // gives 0.75 * 800 = 600. Values beyond the ends are clamped first: 1.5 acts as 1 and -3 as 0,
    // and it is the clamped value that is read back.
    struct Case {
        float set, contentY, reads;
    } cases[] = {{0, 800, 0}, {0.25f, 600, 0.25f}, {1.5f, 0, 1}, {-3, 800, 0}, {1, 0, 1}};
    for (const Case& c : cases) {
        scroll.SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(list.anchoredPosition.y, c.contentY, 1e-3) << c.set;
        EXPECT_NEAR(scroll.VerticalNormalizedPosition(), c.reads, 1e-5) << c.set;
    }
    // As wide as the view: nothing to scroll sideways.
    scroll.SetHorizontalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(list.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0);

    // Content shorter than the view stays where its top pivot holds it.
    for (size_t i = 1; i < 10; ++i) list.GetSceneObject().GetChild(i)->SetActive(false);
    world.RunFrame();
    EXPECT_NEAR(list.anchoredPosition.y, 0, 1e-3);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);
}

TEST_F(UiTest, InertiaMovesByVelocityDecaysAndStopsAtTheEnds)
{
    Load(ScrollScene());
    auto& scroll = Get<ScrollRect>("Scroll");
    auto& list = Get<RectTransform>("List");
    scroll.SetVerticalNormalizedPosition(0.5f); // content at 400
    // At 60 frames a second the first frame moves the content by 600 / 60 = 10 units, from 400 to
    // 410, so the step is taken at full speed before the speed decays. The speed keeps 0.135 of
    // itself a second, hence the 60th root for one frame: about 580 is left.
    scroll.velocity = {0, 600};
    world.RunFrame();
    EXPECT_NEAR(list.anchoredPosition.y, 410, 1e-3);
    EXPECT_NEAR(scroll.velocity.y, 600 * std::pow(0.135, 1.0 / 60), 1e-3);

    // The count of 600 frames, ten seconds, only keeps the loop from running for ever. Decay alone
    // would still leave a tiny speed by then, so a speed of exactly 0 needs a cut-off for slow
    // glides. The content ends near 700, short of the end at 800, so it isn't the end that stops
    // it.
    for (int i = 0; i < 600 && scroll.velocity.y != 0; ++i) world.RunFrame();
    EXPECT_EQ(scroll.velocity.y, 0);
    // The whole glide comes to about v / ln(1 / rate): 300 units.
    EXPECT_GT(list.anchoredPosition.y, 400 + 290);
    EXPECT_LT(list.anchoredPosition.y, 400 + 310);

    // One frame at this speed would go over 1600 units, far past the end at 800. The content has
    // to stop exactly there and lose its speed at once instead of pressing on against the end.
    scroll.velocity = {0, 100000};
    world.RunFrame();
    EXPECT_FLOAT_EQ(list.anchoredPosition.y, 800);
    EXPECT_EQ(scroll.velocity.y, 0) << "hitting the end stops the glide";
}

TEST_F(UiTest, DragOnAButtonInsideAScrollViewScrollsAndCancelsTheTap)
{
    Load(ScrollScene());
    auto& list = Get<RectTransform>("List");
    auto& recorder = Get<CallRecorder>("Recorder");
    // Row0 spans 640..740 on screen. The drag begins once past 10 pixels, at 710.
    Mouse({360, 690}, true, true, false);
    // From 690 to 700 is exactly 10 pixels and not yet a drag; at 710 it begins, and that point
    // becomes the reference. The content then moves by 760 - 710 = 50 and not by the 70 since the
    // press, so it doesn't jump when the drag starts.
    for (float y : {700.0f, 710.0f, 730.0f, 760.0f}) Mouse({360, y}, false, true, false);
    EXPECT_NEAR(list.anchoredPosition.y, 50, 1e-3) << "follows the finger from where the drag began";
    Mouse({360, 760}, false, false, true);
    EXPECT_TRUE(recorder.calls.empty());
    float afterRelease = list.anchoredPosition.y;
    world.RunFrame();
    EXPECT_GT(list.anchoredPosition.y, afterRelease) << "the fling goes on after release";

    // Dragging past the top end moves nothing.
    Get<ScrollRect>("Scroll").SetVerticalNormalizedPosition(1);
    // The content is at its top and the finger pulls it further down. It has to stay at 0, and the
    // gesture still counts as a drag, so the row where it began must not be clicked.
    Gesture({{360, 640}, {360, 600}, {360, 500}, {360, 400}});
    EXPECT_NEAR(list.anchoredPosition.y, 0, 1e-3);
    EXPECT_TRUE(recorder.calls.empty());

    // With the list at its top, 600 lies in Row1, which spans 540 to 640. The recorder was empty
    // until here, so one "Ping" is this tap and nothing from the drags before it.
    Gesture({{360, 600}, {360, 600}});
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"Ping"}) << "a plain tap still reaches the row";
}

TEST_F(UiTest, WithoutInertiaReleaseLeavesTheContentWhereTheDragPutIt)
{
    Load(ScrollScene(false));
    auto& list = Get<RectTransform>("List");
    // The drag begins at 660, 20 pixels from the press, and 700 - 660 = 40 units follow. The
    // release repeats the last point, so it adds no movement of its own.
    Gesture({{360, 640}, {360, 660}, {360, 700}, {360, 700}});
    EXPECT_NEAR(list.anchoredPosition.y, 40, 1e-3);
    // One more frame would show a glide if the release had left any speed behind.
    world.RunFrame();
    EXPECT_NEAR(list.anchoredPosition.y, 40, 1e-3);
    EXPECT_EQ(Get<ScrollRect>("Scroll").velocity.y, 0);
}

// ---- layout groups -------------------------------------------------------------------------

TEST_F(UiTest, LayoutGroupsStackActiveChildrenAndFitTheContent)
{
    // The content's top left corner sits at the screen centre, 360, 640.
    struct Case {
        // Both forms of padding are used: by name, where a side left out is 0, and as a list of
        // left, right, top, bottom. Vertical: A's top is 640 - 20 = 620 and its bottom 570; 4
        // lower comes C, 40 high, at 526. The content is 20 + 50 + 4 + 40 + 5 = 119 high.
        // Horizontal: it is 10 + 100 + 4 + 80 + 6 = 200 wide. The other side keeps its 300.
        const char* group;
        const char* padding;
        Rect a, c, content, cAfterB;
    } cases[] = {
        {"VerticalLayoutGroup", R"({"left": 10, "top": 20, "bottom": 5})",
         {370, 570, 100, 50}, {370, 526, 80, 40}, {360, 521, 300, 119}, {370, 492, 80, 40}},
        {"HorizontalLayoutGroup", "[10, 6, 20, 0]",
         {370, 570, 100, 50}, {474, 580, 80, 40}, {360, 340, 200, 300}, {538, 580, 80, 40}},
    };
    for (const Case& c : cases) {
        // Each case gets a World of its own, since the objects have the same names in both. C has
        // its pivot and anchors in other corners than A, so that its place has to come out right
        // whatever a child's own settings are.
        World fresh;
        SceneLoadResult result = SceneLoader(fresh, registry).LoadBuffer(CanvasScene(std::string(R"(
            {"name": "Content", "components": [{"type": "RectTransform", "pivot": [0, 1], "sizeDelta": [300, 300]},
                                               {"type": ")") + c.group + R"(", "spacing": 4, "padding": )" + c.padding + R"(}],
             "children": [
               {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}]},
               {"name": "B", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [60, 30]}]},
               {"name": "C", "components": [{"type": "RectTransform", "pivot": [1, 0], "anchorMin": [0, 0], "anchorMax": [0, 0],
                                             "sizeDelta": [80, 40]}]}]})"), "layout.json");
        ASSERT_TRUE(result.Ok()) << result.error;
        fresh.RunFrame();
        auto rect = [&](const char* name) { return fresh.Find(name)->GetComponent<RectTransform>()->GetScreenRect(); };
        ExpectRect(c.a, rect("A"), std::string(c.group) + " A");
        ExpectRect(c.c, rect("C"), std::string(c.group) + " C");
        ExpectRect(c.content, rect("Content"), std::string(c.group) + " content");
        // A hidden child keeps its index, so B is child 1 though it took no room. Shown, it pushes
        // C on by its length and one spacing: 30 + 4 = 34 down, from 526 to 492, or 60 + 4 = 64 to
        // the right, from 474 to 538.
        SceneObject* b = fresh.Find("Content")->GetChild(1);
        b->SetActive(true);
        fresh.RunFrame();
        ExpectRect(c.cAfterB, rect("C"), std::string(c.group) + " C after B shows");
    }
}

// A long pooled list shows a few of its children; the hidden ones keep their places.
TEST_F(UiTest, LayoutGroupsKeepThePlacesOfHiddenPooledChildren)
{
    // Head (40 long), then a pool of ten children of 50, eight of them in use; spacing 4,
    // padding 10 before and 6 after: 10 + 40 + 8 * 50 + 8 * 4 + 6 = 488. Place k starts at
    // 54 + 54 k.
    for (const char* group : {"HorizontalLayoutGroup", "VerticalLayoutGroup"}) {
        SCOPED_TRACE(group);
        const bool vertical = std::string(group) == "VerticalLayoutGroup";
        // `length` runs along the stacking direction and the other side is 20, so one table of
        // numbers serves both groups. The name, the length and the active flag are all that differ
        // between the children.
        auto child = [&](const std::string& name, float length, bool active) {
            std::string size = vertical ? "[20, " + std::to_string(length) + "]" : "[" + std::to_string(length) + ", 20]";
            return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
                   R"(, "components": [{"type": "RectTransform", "pivot": [0, 1], "sizeDelta": )" + size + "}]}";
        };
        std::string children = child("Head", 40, true);
        for (int k = 0; k < 10; ++k) children += ", " + child("P" + std::to_string(k), 50, k == 2 || k == 5);
        World fresh;
        SceneLoadResult result = SceneLoader(fresh, registry).LoadBuffer(CanvasScene(std::string(R"(
            {"name": "Content", "components": [{"type": "RectTransform", "pivot": [0, 1], "sizeDelta": [300, 300]},
                                               {"type": ")") + group + R"(", "spacing": 4, "padding": )" +
                                                  (vertical ? "[0, 0, 10, 6]" : "[10, 6, 0, 0]") + R"(}],
             "children": [)" + children + "]}"), "layout.json");
        ASSERT_TRUE(result.Ok()) << result.error;
        SceneObject& content = *fresh.Find("Content");
        auto& layout = *content.GetComponent<LayoutGroup>();
        // The pool starts at child 1, after Head, and only P2 and P5 of it are shown. P8 and P9
        // are beyond the eight in use and add no length. Without this call the hidden ones would
        // take no room and P2 would follow right after Head.
        layout.KeepPlaces(1, 8, 2, 8);
        fresh.RunFrame();
        // Distance from the content's leading edge (left, or top) to where a child starts.
        auto offset = [&](const char* name) {
            // The content's top left corner sits at 360, 640, and one unit is one pixel. Screen y
            // grows upwards while the column runs down, so the vertical distance is taken from 640
            // to the child's top edge.
            Rect r = fresh.Find(name)->GetComponent<RectTransform>()->GetScreenRect();
            return vertical ? 640 - (r.y + r.height) : r.x - 360;
        };
        Rect own = content.GetComponent<RectTransform>()->GetRect();
        EXPECT_FLOAT_EQ(vertical ? own.height : own.width, 488) << "sized as if all in use were shown";
        EXPECT_FLOAT_EQ(offset("Head"), 10);
        EXPECT_FLOAT_EQ(offset("P2"), 162);
        EXPECT_FLOAT_EQ(offset("P5"), 324);

        // The 1 passes over Head, the 7 is the place in the pool. P7 belongs at 54 + 54 * 7 = 432,
        // and showing it must not move P5 or change the length.
        content.GetChild(1 + 7)->SetActive(true);
        fresh.RunFrame();
        EXPECT_FLOAT_EQ(offset("P7"), 432) << "shown later, at its own place";
        EXPECT_FLOAT_EQ(offset("P5"), 324) << "the others stay";

        struct Window {
            float from, to;
            size_t begin, end;
        };
        // The result is a range of pool places whose end is not included. 100 to 250 still touches
        // place 0 (54 to 104) and reaches into place 3 (216 to 266), so it gives 0 to 4. The range
        // to 2000 stops at 8, the number in use. 54 to 108 ends just where place 1 starts, and
        // touching an edge doesn't count.
        for (Window w : {Window{100, 250, 0, 4}, {0, 10, 0, 0}, {300, 2000, 4, 8}, {54, 108, 0, 1}}) {
            // From the leading edge, in the content's own units.
            Rect area = vertical ? Rect{own.x, own.y + own.height - w.to, own.width, w.to - w.from}
                                 : Rect{own.x + w.from, own.y, w.to - w.from, own.height};
            EXPECT_EQ(layout.KeptPlacesWithin(area), std::make_pair(w.begin, w.end)) << w.from << " to " << w.to;
        }

        // With no places kept the group goes back to stacking what is shown: Head, P2, P5 and P7,
        // at 10, 54, 108 and 162.
        layout.KeepPlaces(0, 0, 0, 0);
        fresh.RunFrame();
        EXPECT_FLOAT_EQ(offset("P2"), 54) << "no places kept: the shown ones stack";
        EXPECT_FLOAT_EQ(offset("P7"), 162);
    }
}

// A layout places again whatever changed in it, and only then: its children stay stacked.
TEST_F(UiTest, LayoutGroupsPlaceAgainWhenSomethingInThemChanged)
{
    Load(CanvasScene(R"(
        {"name": "Content", "components": [{"type": "RectTransform", "pivot": [0, 1], "sizeDelta": [300, 100]},
                                           {"type": "HorizontalLayoutGroup", "spacing": 4, "padding": [10, 0, 0, 0]}],
         "children": [
           {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}]},
           {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [60, 50]}]},
           {"name": "C", "components": [{"type": "RectTransform", "sizeDelta": [80, 50]}]}]})"));
    SceneObject& content = *world.Find("Content");
    auto& layout = Get<HorizontalLayoutGroup>("Content");
    auto& rt = Get<RectTransform>("Content");
    // Each shown child starts where the one before it ends, and the content fits them all.
    auto expectStacked = [&](const std::string& what) {
        // The expected places are worked out from the sizes, the spacing and the padding as they
        // are at the moment, so the same check serves after every change. At first the width is 10
        // + 100 + 4 + 60 + 4 + 80 = 258, and with B hidden 10 + 100 + 4 + 80 = 194.
        Rect area = rt.GetScreenRect();
        float x = area.x + layout.padding.left, width = layout.padding.left;
        std::string order;
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            SceneObject& child = *content.GetChild(i);
            if (!child.IsActiveInHierarchy()) continue;
            Rect r = child.GetComponent<RectTransform>()->GetScreenRect();
            EXPECT_NEAR(r.x, x, 1e-3) << what << ": " << child.GetName();
            x += r.width + layout.spacing;
            width += r.width + layout.spacing;
            order += child.GetName();
        }
        // The loop adds a spacing after the last child too, so one is taken off again. The right
        // padding is 0 throughout and is left out of the sum.
        EXPECT_NEAR(area.width, width - layout.spacing, 1e-3) << what << " (" << order << ")";
    };
    world.RunFrame();
    expectStacked("at first");
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes pile up in one scene, so each is checked on top of those before it. All but the
    // last are made without a word to the layout, which has to notice them itself; a size written
    // straight into a child's sizeDelta comes with a SetDirty.
    const std::vector<Change> changes = {
        {"a child hidden", [&] { content.GetChild(1)->SetActive(false); }},
        {"... and shown", [&] { content.GetChild(1)->SetActive(true); }},
        {"a child moved to the end", [&] { content.GetChild(0)->SetAsLastSibling(); }},
        {"a child added", [&] { world.Instantiate(*content.GetChild(0), &content); }},
        {"a child taken out", [&] { content.GetChild(0)->SetParent(nullptr); }},
        {"the spacing", [&] { layout.spacing = 20; }},
        {"the padding", [&] { layout.padding.left = 30; }},
        {"a child resized, and the layout told",
         [&] {
             content.GetChild(0)->GetComponent<RectTransform>()->sizeDelta.x = 150;
             layout.SetDirty();
         }},
    };
    for (const Change& c : changes) {
        c.make();
        world.RunFrame();
        expectStacked(c.what);
    }
    // Nothing changed: a child placed by hand stays where it was put.
    auto& first = *content.GetChild(0)->GetComponent<RectTransform>();
    // Seven units across the row are something a new placement would undo, since it sets both
    // coordinates of a child. The comparison is exact because nothing may write the position in
    // this frame.
    first.anchoredPosition.y += 7;
    Vector2 placed = first.anchoredPosition;
    world.RunFrame();
    EXPECT_EQ(first.anchoredPosition, placed) << "not placed again";
}

// ---- animator ------------------------------------------------------------------------------

TEST_F(UiTest, AnimatorFlagsPlayClipsAndRestAtTheStart)
{
    // One flag drives two clips of different lengths, and "shake" has no duration. A single number
    // for a scale stands for all three axes, so "from": 1 is 1, 1, 1.
    Load(CanvasScene(R"({"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Animator", "clips": [
            {"flag": "open", "property": "scale", "from": 1, "to": [2, 2, 1], "duration": 0.5},
            {"flag": "open", "property": "alpha", "from": 0, "to": 1, "duration": 0.25},
            {"flag": "shake", "property": "position", "from": [0, 0, 0], "to": [30, 10, 0]}]}]})"));
    SceneObject& panel = *world.Find("Panel");
    auto& animator = Get<Animator>("Panel");
    auto& image = Get<Image>("Panel");
    // The first frame already applies the start values of clips whose flag is clear: the image
    // turns fully transparent though nothing has been played yet.
    world.RunFrame();
    EXPECT_EQ(panel.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(image.color.a, 0);

    animator.SetBool("open", true);
    EXPECT_TRUE(animator.GetBool("open"));
    // At 60 frames a second 15 frames are 0.25 s: half of the scale clip, so 1.5 on the way from 1
    // to 2, and the whole of the alpha clip. z runs from 1 to 1 and must not follow x and y.
    for (int i = 0; i < 15; ++i) world.RunFrame(); // a quarter second
    EXPECT_NEAR(panel.localScale.x, 1.5f, 1e-4);
    EXPECT_NEAR(panel.localScale.z, 1, 1e-4);
    EXPECT_NEAR(image.color.a, 1, 1e-4);
    // One second has passed now, twice the length of the scale clip. It has to keep its end value
    // while the flag is set, neither running past 2 nor falling back.
    for (int i = 0; i < 45; ++i) world.RunFrame();
    EXPECT_NEAR(panel.localScale.x, 2, 1e-4) << "holds at the end";

    animator.SetBool("shake", true);
    world.RunFrame();
    EXPECT_EQ(Get<RectTransform>("Panel").anchoredPosition, (Vector2{30, 10})) << "no duration jumps";

    // Clearing the flag doesn't play the clip backwards: one frame later both properties are at
    // their start values.
    animator.SetBool("open", false);
    world.RunFrame();
    EXPECT_EQ(panel.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(image.color.a, 0);

    std::string error = LoadError(CanvasScene(R"({"name": "Bad", "components": [{"type": "Animator", "clips": [
        {"flag": "open", "property": "colour", "from": 0, "to": 90}]}]})"));
    EXPECT_NE(error.find(R"("property": expected "scale", "position", "alpha" or "rotation", got "colour")"), std::string::npos) << error;
}

TEST_F(UiTest, LoopingClipsPlayFromAwakeBackAndForthOnSpritesToo)
{
    // A step of 1/64 s is exact in binary, so the sums of steps land exactly on the quarter
    // seconds where the loop turns, without drift from rounding.
    world.framesPerSecond = 64; // quarter seconds in whole frames
    Load(CanvasScene("", R"({"name": "Star", "components": [{"type": "SpriteRenderer"},
        {"type": "Animator", "flagsOnAwake": ["twinkle"], "clips": [
            {"flag": "twinkle", "property": "rotation", "from": 0, "to": 90, "duration": 0.5, "loop": true},
            {"flag": "twinkle", "property": "alpha", "from": 1, "to": 0, "duration": 0.5, "loop": true}]}]})"));
    SceneObject& star = *world.Find("Star");
    auto& renderer = Get<SpriteRenderer>("Star");
    // The values follow a triangle that takes twice the duration for a round, here 1 s: 45 degrees
    // at 0.25 s, 90 at 0.5, 45 again at 0.75, 0 at 1, and 22.5 at 1.125 on the second way out. The
    // steps are frames to add, not times from the start. No flag is set in code; "flagsOnAwake"
    // starts the loop.
    struct Step {
        int frames;
        float rotation, alpha;
    };
    // 16 frames are a quarter second: there at 0.5 s, back at 1 s, and on again.
    for (auto [frames, rotation, alpha] : {Step{16, 45, 0.5f}, {16, 90, 0}, {16, 45, 0.5f}, {16, 0, 1}, {8, 22.5f, 0.75f}}) {
        for (int i = 0; i < frames; ++i) world.RunFrame();
        EXPECT_NEAR(star.localRotation, rotation, 1e-3f) << world.time.time;
        EXPECT_NEAR(renderer.color.a, alpha, 1e-3f) << world.time.time;
    }
    // The loop is cut off in the middle of its way, at 22.5 degrees, and goes straight back to 0
    // instead of finishing the round.
    Get<Animator>("Star").SetBool("twinkle", false);
    world.RunFrame();
    EXPECT_EQ(star.localRotation, 0) << "rests at the start once the flag is clear";
}

TEST_F(UiTest, AnAnimatorAtRestStillPlaysWhatComesLater)
{
    // Resting and held clips are not applied again each frame; whatever starts them later,
    // after a pause, a hidden spell or a flag set twice, must still play them to the end.
    world.framesPerSecond = 64;
    Load(CanvasScene(R"({"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Animator", "clips": [
            {"flag": "pop", "property": "scale", "from": 1, "to": [2, 2, 1], "duration": 0.25},
            {"flag": "pop", "property": "alpha", "from": 1, "to": 0, "duration": 0.5}]}]})"));
    SceneObject& badge = *world.Find("Badge");
    auto& animator = Get<Animator>("Badge");
    auto& image = Get<Image>("Badge");
    // These frames bring the animator to rest, so that what follows starts from the state in which
    // it has nothing to apply.
    for (int i = 0; i < 10; ++i) world.RunFrame();

    // The flag is set while game time stands still. The frames go by without moving anything, but
    // the start must not be used up or forgotten: after the pause 8 frames, 0.125 s, are half of
    // the 0.25 s clip and give 1.5.
    world.SetTimeScale(0);
    animator.SetBool("pop", true);
    for (int i = 0; i < 10; ++i) world.RunFrame();
    EXPECT_EQ(badge.localScale, (Vector3{1, 1, 1})) << "no game time, no move";
    world.SetTimeScale(1);
    for (int i = 0; i < 8; ++i) world.RunFrame();
    EXPECT_NEAR(badge.localScale.x, 1.5f, 1e-4) << "on its way once the game goes on";

    // No frame runs while the badge is hidden, so the animator gets no chance to act on the
    // cleared flag then. It has to find out once it is shown again, or the badge would stay at the
    // size it had when it was hidden.
    badge.SetActive(false);
    animator.SetBool("pop", true); // no change
    animator.SetBool("pop", false);
    badge.SetActive(true);
    world.RunFrame();
    EXPECT_EQ(badge.localScale, (Vector3{1, 1, 1})) << "cleared while hidden: back at the start";
    EXPECT_EQ(image.color.a, 1);

    animator.SetBool("pop", true);
    // 40 frames are 0.625 s, longer than both clips. The scale clip is done at 0.25 s, and its
    // coming to rest must not stop the alpha clip, which runs until 0.5 s.
    for (int i = 0; i < 40; ++i) world.RunFrame();
    EXPECT_NEAR(badge.localScale.x, 2, 1e-4);
    EXPECT_NEAR(image.color.a, 0, 1e-4) << "the longer clip ends too";
}

TEST_F(UiTest, ClipsMoveNamedPartsAndWaitTheirDelay)
{
    // One flag plays a lock's parts one after another: the badge pops at once, its shine
    // fades only after the pop.
    world.framesPerSecond = 64;
    // A path leads from the animator's own object down through its children; without one the clip
    // moves the object itself. A path that leads nowhere is no load error.
    Load(CanvasScene(R"({"name": "Lock", "components": [{"type": "RectTransform"},
        {"type": "Animator", "clips": [
            {"flag": "exit", "property": "scale", "from": 1, "to": [2, 2, 1], "duration": 0.25, "path": "Badge"},
            {"flag": "exit", "property": "alpha", "from": 1, "to": 0, "duration": 0.25, "delay": 0.25, "path": "Badge/Shine"},
            {"flag": "exit", "property": "rotation", "from": 0, "to": 90, "duration": 0.5, "delay": 0.25, "loop": true},
            {"flag": "exit", "property": "scale", "from": 1, "to": 3, "path": "NoSuchPart"}]}],
        "children": [{"name": "Badge", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Shine", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})"));
    SceneObject& lock = *world.Find("Lock");
    SceneObject& badge = *lock.GetChild(0);
    auto& shine = *badge.GetChild(0)->GetComponent<Image>();
    world.RunFrame();
    Get<Animator>("Lock").SetBool("exit", true);
    // The time adds up to 0.125, 0.25, 0.375, 0.5 and 1 s. The shine waits until 0.25 s, holding
    // its start value of 1, and is gone at 0.5. The loop counts from the end of its delay: at
    // 0.375 s it is 0.125 / 0.5 of the way to 90, so 22.5; at 1 s it has run for 0.75 s and is
    // halfway back, at 45.
    struct Step {
        int frames;
        float badgeScale, shineAlpha, lockRotation;
    };
    // 16 frames are a quarter second.
    for (auto [frames, scale, alpha, rotation] : {Step{8, 1.5f, 1, 0}, {8, 2, 1, 0}, {8, 2, 0.5f, 22.5f}, {8, 2, 0, 45},
                                                  {32, 2, 0, 45}}) {
        for (int i = 0; i < frames; ++i) world.RunFrame();
        EXPECT_NEAR(badge.localScale.x, scale, 1e-3f) << world.time.time;
        EXPECT_NEAR(shine.color.a, alpha, 1e-3f) << world.time.time;
        EXPECT_NEAR(lock.localRotation, rotation, 1e-3f) << world.time.time << ": a delayed loop goes back and forth after it";
    }
    // The clip for the missing part must not fall back to the animator's own object, which would
    // have jumped to a scale of 3.
    EXPECT_EQ(lock.localScale, (Vector3{1, 1, 1})) << "a part that is not there moves nothing";
    // Clearing the flag puts the named parts back to their start values too, not just the object
    // that holds the animator.
    Get<Animator>("Lock").SetBool("exit", false);
    world.RunFrame();
    EXPECT_EQ(badge.localScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(shine.color.a, 1);

    // A negative delay is refused at load, and the error names the key and the value it got.
    std::string error = LoadError(CanvasScene(R"({"name": "Bad", "components": [{"type": "Animator", "clips": [
        {"flag": "open", "property": "scale", "from": 0, "to": 1, "delay": -1}]}]})"));
    EXPECT_NE(error.find(R"("delay": expected 0 or more seconds, got -1)"), std::string::npos) << error;
}

TEST(UiImageTest, KeepingProportionsFitsTheSpriteCentredInTheRectangle)
{
    // The scale is the smaller of the two ratios of box to sprite, and the room left over is split
    // evenly. The belt: min(100 / 200, 100 / 50) = 0.5 gives 100 x 25, and y is 20 + (100 - 25) /
    // 2 = 57.5. The 64 x 64 picture is enlarged, so fitting works both ways. A sprite of no width
    // has no ratio to keep.
    struct Case {
        const char* what;
        Rect sprite;
        bool keep;
        Rect expected; // in the rectangle {10, 20, 100, 100}
    };
    const Case cases[] = {
        {"a wide belt is as wide as the box and centred in height", {0, 0, 200, 50}, true, {10, 57.5f, 100, 25}},
        {"a tall boot is as tall as the box and centred in width", {0, 0, 30, 120}, true, {47.5f, 20, 25, 100}},
        {"a square picture fills the square box", {0, 0, 64, 64}, true, {10, 20, 100, 100}},
        {"without the option the sprite is stretched", {0, 0, 200, 50}, false, {10, 20, 100, 100}},
        {"an empty sprite rectangle draws as the box", {0, 0, 0, 50}, true, {10, 20, 100, 100}},
    };
    for (const Case& c : cases) {
        // DrawnRect needs just the image's fields and the box, so the image stands alone, without
        // an object, a canvas or a World.
        Image image;
        image.preserveAspect = c.keep;
        image.sprite = std::make_shared<Sprite>(Sprite{"s", "s.svg", c.sprite});
        EXPECT_EQ(image.DrawnRect({10, 20, 100, 100}), c.expected) << c.what;
    }
    // The box here isn't square, so a fit to some assumed proportion would show as a smaller
    // rectangle.
    Image plain;
    plain.preserveAspect = true;
    EXPECT_EQ(plain.DrawnRect({10, 20, 100, 50}), (Rect{10, 20, 100, 50})) << "a colour without a sprite fills its box";
}

} // namespace
