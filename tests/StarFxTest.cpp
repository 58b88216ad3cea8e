// Star effects: a row of stars lit one after another, and effect choices that replace what is
// on screen.
#include "TestSupport.h"
#include "shell/starFxController.h"
#include "shell/vfxController.h"

using namespace Platform;

namespace {

// Builds the JSON of one row: an object with a starFxController and three inactive children. The
// controller names its stars by id, so the ids made in the loop and those in "starFX" must agree:
// for "fx_a0" they are fx_a0_s0, fx_a0_s1 and fx_a0_s2.
std::string Row(const std::string& id, float delay, int ea, const std::string& tag = "Effects")
{
    std::string stars;
    for (int i = 0; i < 3; ++i)
        stars += std::string(i ? ", " : "") + R"({"id": ")" + id + "_s" + std::to_string(i) + R"(", "name": "Star)" +
                 std::to_string(i) + R"(", "active": false})";
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "tag": ")" + tag + R"(", "position": [1, 2, 0], "rotation": 15,
      "components": [{"type": "starFxController", "starFX": [")" + id + "_s0\", \"" + id + "_s1\", \"" + id +
           R"(_s2"], "ea": )" + std::to_string(ea) + R"(, "delay": )" + std::to_string(delay) + R"(}],
      "children": [)" + stars + "]}";
}

// Family 0 has two star effects, family 1 one without a controller; background 1 is the only
// one. "Old" is an effect already on screen, "Steady" a row that is not an effect.
const std::string Scene = R"({
  "objects": [
    {"name": "Vfx", "components": [{"type": "vfxController",
       "starFx01Prefabs": ["fx_a0", "fx_a1"], "starFx02Prefabs": ["fx_b0"],
       "bgFxPrefabs": [null, "bg1"]}]},
    {"name": "Old", "tag": "Effects"},
    )" + Row("Steady", 0.25f, 3, "Untagged") + R"(],
  "templates": [)" + Row("fx_a0", 0.25f, 3) + ", " + Row("fx_a1", 0.25f, 3) + R"(,
    {"id": "fx_b0", "name": "Bubbles", "tag": "Effects"},
    {"id": "bg1", "name": "Rays", "tag": "Effects", "position": [0, 0, 5]}]})";

// Loads Scene into a fresh game for each test and runs one frame, so a test begins with "Steady"
// already started and "Old" on screen.
class StarFxTest : public ::testing::Test {
protected:
    // Declared before the game because members are built in order and destroyed in reverse: the
    // log then listens for the game's whole life. The world reference comes last since it is taken
    // from the game.
    TestSupport::LogCapture log;
    TestSupport::Game game;
    World& world = game.world();

    void SetUp() override
    {
        // A step that floats hold exactly, so that a quarter second is 16 frames, not 15 or 16.
        world.framesPerSecond = 64;
        game.Load(Scene);
        game.Frames(1);
    }
    // Runs the frame by hand, because Game::Frames calls BeginFrame and RunFrame back to back and
    // leaves no place between them to put the key.
    void FrameWithDownArrow()
    {
        world.input.BeginFrame();
        world.input.keysDown.push_back(KeyCode::DownArrow);
        world.RunFrame();
    }
    vfxController& Vfx() { return *game.Object("Vfx").GetComponent<vfxController>(); }
    std::vector<std::string> Effects() const
    {
        std::vector<std::string> names;
        for (SceneObject* o : world.FindGameObjectsWithTag("Effects")) // after a frame: the destroyed are gone
            names.push_back(o->GetName());
        return names;
    }
    static std::vector<bool> Lit(const SceneObject& row)
    {
        std::vector<bool> lit;
        for (size_t i = 0; i < row.ChildCount(); ++i) lit.push_back(row.GetChild(i)->IsActiveSelf());
        return lit;
    }
    // Game times at which each star of `row` lit, and the row was marked complete.
    std::pair<std::vector<double>, double> Timeline(SceneObject& row, double seconds)
    {
        // Steps the game frame by frame and notes the first frame after which each thing is seen.
        // The times count from the call, so the earliest possible one is one frame, 1/64, and
        // never 0. A value of -1 means that it did not happen within `seconds`.
        auto* controller = row.GetComponent<starFxController>();
        std::vector<double> litAt(row.ChildCount(), -1);
        double endAt = -1;
        const double start = world.time.time;
        while (world.time.time - start < seconds) {
            game.Frames(1);
            for (size_t i = 0; i < row.ChildCount(); ++i)
                if (litAt[i] < 0 && row.GetChild(i)->IsActiveSelf()) litAt[i] = world.time.time - start;
            if (endAt < 0 && controller->isEnd) endAt = world.time.time - start;
        }
        return {litAt, endAt};
    }
};

constexpr double Frame = 1.0 / 64;

// With three stars and a delay of 0.25, the stars light at 0.25, 0.5 and 0.75, and the row is
// complete one further delay later, at 1.0.
TEST_F(StarFxTest, TheRowLightsAStarEveryDelayAndIsCompleteAfterOneMore)
{
    // "Steady" started on the first frame, one step after the world's start.
    SceneObject& row = game.Object("Steady");
    auto [litAt, endAt] = Timeline(row, 1.5);
    // The timeline starts one frame after the row did, so it reads the first star at 0.25 - 1/64 =
    // 0.234375. Subtracting a negative frame puts that back to 0.25.
    const double from = -Frame; // the first frame has passed already
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(litAt[size_t(i)] - from, 0.25 * (i + 1), 1e-9) << "star " << i;
    EXPECT_NEAR(endAt - from, 1.0, 1e-9);
    EXPECT_EQ(row.GetComponent<starFxController>()->currentEa, 0);
    EXPECT_EQ(Lit(row), (std::vector<bool>{true, true, true}));
}

TEST_F(StarFxTest, TheDownArrowAfterTheRowEndsDarkensTheFirstThreeAndStartsAgain)
{
    SceneObject& row = game.Object("Steady");
    // The row needs 64 frames to complete, so 70 leave a few to spare before the key is pressed.
    game.Frames(70);
    ASSERT_TRUE(row.GetComponent<starFxController>()->isEnd);
    FrameWithDownArrow();
    EXPECT_EQ(Lit(row), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(row.GetComponent<starFxController>()->isEnd);
    auto [litAt, endAt] = Timeline(row, 1.1);
    // No frame is added here, unlike in the other timelines: the row restarts within the pressed
    // frame, and the timeline begins right after it.
    EXPECT_NEAR(litAt[0], 0.25, 1e-9) << "the row runs again from the press";
    EXPECT_NEAR(endAt, 1.0, 1e-9);
}

TEST_F(StarFxTest, ChangedLevelReplacesTheEffectsAndTheNewRowLightsThatMany)
{
    vfxController& vfx = Vfx();
    // These starting choices explain the effects below: family 0, effect 0, level 3 and background
    // 1. Changing only the level therefore plays fx_a0 together with the Rays.
    EXPECT_EQ((std::vector<int>{vfx.currentStarImage, vfx.currentStarFx, vfx.currentLevel, vfx.currentBgFx}),
              (std::vector<int>{0, 0, 3, 1}));
    EXPECT_EQ(Effects(), std::vector<std::string>{"Old"}) << "nothing is played at the start";

    vfx.ChangedLevel(2);
    EXPECT_EQ(vfx.DesStarFxObjs.size(), 1u);
    // Destroyed objects leave the world with the frame, so "Old" is gone from the list only after
    // this one.
    game.Frames(1);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Rays(Clone)", "fx_a0(Clone)"}));
    SceneObject& row = *world.Find("fx_a0(Clone)");
    EXPECT_EQ(row.GetPosition(), (Vector3{1, 2, 0})) << "at the template's own place";
    EXPECT_FLOAT_EQ(row.GetRotation(), 15);
    EXPECT_EQ(row.GetComponent<starFxController>()->ea, 2);
    // The level goes to the row just created. "Steady" keeps the 3 that the scene gave it,
    // although it has a controller of the same type.
    EXPECT_EQ(game.Object("Steady").GetComponent<starFxController>()->ea, 3) << "only the newest controller";

    auto [litAt, endAt] = Timeline(row, 1.0);
    // The copy started on the frame before the timeline.
    EXPECT_NEAR(litAt[0] + Frame, 0.25, 1e-9);
    EXPECT_NEAR(litAt[1] + Frame, 0.5, 1e-9);
    EXPECT_LT(litAt[2], 0) << "the third stays dark";
    // With a level of 2, the row is complete one delay after its second star: 0.25 and 0.5 for the
    // stars, then 0.75. It does not wait for the dark third one.
    EXPECT_NEAR(endAt + Frame, 0.75, 1e-9);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(StarFxTest, AFamilyOutOfRangeOrNoBackgroundInstantiatesOnlyWhatIsChosen)
{
    vfxController& vfx = Vfx();
    struct Case {
        void (vfxController::*change)(int);
        int value;
        std::vector<std::string> effects;
    };
    // The cases share one vfxController and build on each other, so their order matters. The third
    // removes the background while the family is still out of range, which leaves nothing. The
    // last returns to family 0 with the background still off, so fx_a0 comes alone.
    const Case cases[] = {
        {&vfxController::ChangedStarImage, 7, {"Rays(Clone)"}},
        {&vfxController::ChangedStarImage, -1, {"Rays(Clone)"}},
        {&vfxController::ChangedBgFx, 0, {}}, // family 7 still chosen
        {&vfxController::ChangedStarImage, 0, {"fx_a0(Clone)"}},
    };
    for (const Case& c : cases) {
        (vfx.*c.change)(c.value);
        game.Frames(1);
        EXPECT_EQ(Effects(), c.effects) << c.value;
        EXPECT_EQ(game.Object("Steady").GetComponent<starFxController>()->ea, 3) << "no level is handed on";
    }
    // An unknown family and the null entry at background 0 are valid ways to choose nothing, in
    // contrast to an index outside its array, which the next test expects to be logged.
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(StarFxTest, AnIndexOutsideItsArrayLogsAnErrorAndInstantiatesNothing)
{
    vfxController& vfx = Vfx();
    struct Case {
        void (vfxController::*change)(int);
        int value;
        const char* list;
        std::vector<std::string> effects;
    };
    // Both arrays hold two entries, so 2 is the first index past the end and -1 the last before
    // the start. Choices carry over from case to case: the Rays still play beside a bad star
    // effect, but once background 2 is chosen nothing valid is left.
    const Case cases[] = {
        {&vfxController::ChangedStarFX, 2, "starFx01Prefabs", {"Rays(Clone)"}},
        {&vfxController::ChangedStarFX, -1, "starFx01Prefabs", {"Rays(Clone)"}},
        {&vfxController::ChangedBgFx, 2, "bgFxPrefabs", {}}, // and family 0's effect -1 again
        {&vfxController::ChangedStarImage, 2, "starFx03Prefabs", {}}, // an empty family
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an error from an earlier one cannot satisfy the check
        // below.
        log.Clear();
        (vfx.*c.change)(c.value);
        game.Frames(1);
        EXPECT_EQ(Effects(), c.effects) << c.list << " " << c.value;
        std::vector<std::string> errors = log.Errors();
        // One matching line is enough, because a case can go wrong in two lists at once: the third
        // has background 2 and still the star effect -1.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(c.list) != std::string::npos; }))
            << c.list << " " << c.value;
    }
}

TEST(StarFxWithoutControllerTest, PlayingBeforeAnyStarControllerExistsSkipsTheLevel)
{
    TestSupport::LogCapture log;
    TestSupport::Game game;
    game.Load(R"({"objects": [{"name": "Vfx", "components": [{"type": "vfxController", "starFx02Prefabs": ["fx_b0"]}]}],
      "templates": [{"id": "fx_b0", "name": "Bubbles", "tag": "Effects"}]})");
    game.Frames(1);
    // The precondition of the test: the scene has no starFxController, and neither has the
    // template, so there is nobody to give a level to.
    ASSERT_EQ(starFxController::MyStarFxController(game.world()), nullptr);
    auto* vfx = game.Object("Vfx").GetComponent<vfxController>();
    // The scene lists no backgrounds. The starting choice of 1 would lie outside that empty list
    // and log an error, which the last check forbids.
    vfx->currentBgFx = 0;
    // Family 1 reads starFx02Prefabs, whose entry 0 is the Bubbles template.
    vfx->ChangedStarImage(1);
    game.Frames(1);
    EXPECT_NE(game.world().Find("Bubbles(Clone)"), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

// The picker of the shipped scene, pressed as a player would.
TEST(ShippedSparklePickerTest, EveryChoiceReplacesTheEffectsAroundTheDoll)
{
    TestSupport::LogCapture log;
    TestSupport::Game game;
    game.Load(TestSupport::ReadFile(DressUpApp::ShippedScene()));
    game.Frames(2);
    World& world = game.world();
    // Finds the button by the end of its path, so callers need not spell out its parents; the walk
    // stops at the first match, when the callback returns false. The frame afterwards lets the
    // replaced effects disappear before effects() is read. A failed ASSERT leaves only this
    // lambda, and the test goes on.
    auto press = [&](const std::string& name) {
        SceneObject* button = nullptr;
        world.ForEachSceneObject([&](SceneObject& o) {
            if (o.Path().ends_with(name)) button = &o;
            return button == nullptr;
        });
        ASSERT_NE(button, nullptr) << name;
        world.BroadcastMessage(*button, "Press");
        game.Frames(1);
    };
    auto effects = [&] {
        std::vector<std::string> names;
        for (SceneObject* o : world.FindGameObjectsWithTag("Effects")) names.push_back(o->GetName());
        return names;
    };
    EXPECT_TRUE(effects().empty()) << "nothing plays before a choice";
    press("BtnSparkles");
    press("RowSparkles/Family1");
    EXPECT_EQ(effects(), (std::vector<std::string>{"Light Rays(Clone)", "Heart Crown(Clone)"}));
    // Each press plays at once, but the choices add up: family 1 from above, background 2, style 1
    // and level 2 together give the pair expected below.
    press("RowLight/Background2");
    press("RowStyle/Style1");
    press("RowStars/Level2");
    EXPECT_EQ(effects(), (std::vector<std::string>{"Confetti(Clone)", "Heart Around(Clone)"}));
    SceneObject& row = *world.Find("Heart Around(Clone)");
    EXPECT_EQ(row.GetComponent<starFxController>()->ea, 2);
    // This game keeps its own frame rate, unlike the fixture above, so the test gives the row
    // ample frames and checks only which stars end up lit, not when.
    game.Frames(90);
    std::vector<bool> lit;
    for (size_t i = 0; i < row.ChildCount(); ++i) lit.push_back(row.GetChild(i)->IsActiveSelf());
    EXPECT_EQ(lit, (std::vector<bool>{true, true, false}));
    press("RowLight/Background0");
    press("RowSparkles/Family4");
    EXPECT_EQ(effects(), std::vector<std::string>{"Petal Around(Clone)"});
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

} // namespace
