// The platform runtime: duplication, destruction, lifecycle order, routines and the executor.
#include <functional>

#include "TestSupport.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/runtime/FieldTraits.h"

using namespace Platform;

namespace {

// Points at the running test's `calls` from SetUp to TearDown and is null otherwise. Objects that
// live until the fixture is destroyed can make their last lifecycle calls after TearDown, so code
// that may run then has to check for null, as Recorder::Note does.
std::vector<std::string>* journal = nullptr;

// Writes its lifecycle calls to the journal and points at other objects.
class Recorder : public Behaviour {
    PLATFORM_COMPONENT(Recorder)
public:
    // Prefix of the entries this object writes. On an active object Awake runs inside
    // AddComponent, before the caller can set this, so tests that check the Awake entry add the
    // component to an inactive object, set the name and then activate it.
    std::string tagName;
    Ref<SceneObject> objectRef;
    Ref<SpriteRenderer> rendererRef;
    // May hold the recorder itself as well as others. A copy has to redirect the elements one by
    // one and keep their order.
    std::vector<Ref<Recorder>> peers;
    int runtimeCounter = 0; // not serialised: a copy starts at 0

    void Note(const std::string& what)
    {
        if (journal) journal->push_back(tagName + ":" + what);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // Counts instead of writing to the journal, so the expected call lists need no entry per
    // frame.
    void Update() override { ++runtimeCounter; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// The description is built on the first call and shared from then on, because the local is static.
// RunTime sets runtimeCounter apart from the other fields: Instantiate leaves it at its initial
// value, while the rest are carried over to the copy.
const ClassDescription& Recorder::Description()
{
    static const ClassDescription d{ClassBuilder<Recorder, Behaviour>("Recorder")
                                        .Field("tagName", &Recorder::tagName)
                                        .Field("objectRef", &Recorder::objectRef)
                                        .Field("rendererRef", &Recorder::rendererRef)
                                        .Field("peers", &Recorder::peers)
                                        .Field("runtimeCounter", &Recorder::runtimeCounter, RunTime)};
    return d;
}

// GoogleTest builds a new fixture for each test, so the game and the journal are new each time.
// `game` is declared after `calls` and is therefore destroyed first, while the vector still
// exists.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &calls; }
    // Runs before the members are destroyed, so what recorders report while the game is torn down
    // is dropped.
    void TearDown() override { journal = nullptr; }
    World& world() { return game.world(); }
    std::vector<std::string> calls;
    TestSupport::Game game;
};

// Copies a two-level tree whose references lead to a child object, a component on that child, the
// recorder itself and an object elsewhere, then checks where they point in the copy.
TEST_F(RuntimeTest, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes)
{
    World& w = world();
    SceneObject& outside = w.CreateObject("Outside");
    SceneObject& original = w.CreateObject("Item");
    SceneObject& child = w.CreateObject("Sprite", &original);
    child.localPosition = {1, 2, 0};
    auto& renderer = w.AddComponent<SpriteRenderer>(child);
    auto& top = w.AddComponent<Recorder>(original);
    auto& inner = w.AddComponent<Recorder>(child);
    top.tagName = "top";
    top.objectRef = &child;
    top.rendererRef = &renderer;
    // One peer sits deeper in the tree and the other is the component that owns the list, so both
    // a reference downwards and one to itself must be redirected.
    top.peers = {&inner, &top};
    // Differs from the initial 0, so a copied value would show as 7 below.
    top.runtimeCounter = 7;
    inner.objectRef = &outside;

    SceneObject& parent = w.CreateObject("Parent");
    SceneObject& copy = w.Instantiate(original, &parent);

    EXPECT_EQ(copy.GetName(), "Item(Clone)");
    EXPECT_EQ(copy.GetParent(), &parent);
    // Has to stop the test on failure, since the child is dereferenced on the next line.
    ASSERT_EQ(copy.ChildCount(), 1u);
    SceneObject& copyChild = *copy.GetChild(0);
    EXPECT_EQ(copyChild.GetName(), "Sprite") << "only the root is renamed";
    EXPECT_EQ(copyChild.localPosition, (Vector3{1, 2, 0}));
    auto* copyTop = copy.GetComponent<Recorder>();
    auto* copyInner = copyChild.GetComponent<Recorder>();
    ASSERT_TRUE(copyTop && copyInner);
    EXPECT_EQ(copyTop->tagName, "top");
    EXPECT_EQ(copyTop->objectRef.Get(), &copyChild);
    EXPECT_EQ(copyTop->rendererRef.Get(), copyChild.GetComponent<SpriteRenderer>());
    EXPECT_EQ(copyTop->peers, (std::vector<Ref<Recorder>>{copyInner, copyTop}));
    EXPECT_EQ(copyTop->runtimeCounter, 0) << "run-time state is not copied";
    EXPECT_EQ(copyInner->objectRef.Get(), &outside) << "a reference outside the copied tree is kept";
    EXPECT_EQ(top.objectRef.Get(), &child) << "the original is untouched";
}

TEST_F(RuntimeTest, DestroyWaitsForTheEndOfTheFrameAndFreesTheTree)
{
    World& w = world();
    SceneObject& object = w.CreateObject("Doomed");
    // Keeps Awake back until tagName is set; otherwise the first entry would be ":Awake" instead
    // of "r:Awake".
    object.SetActive(false);
    w.CreateObject("Child", &object);
    auto& r = w.AddComponent<Recorder>(object);
    r.tagName = "r";
    object.SetActive(true);
    // A Ref does not keep its target alive. It tests false once the object is gone, which is how
    // the test sees the moment of destruction.
    Ref<SceneObject> handle = &object;
    Ref<Recorder> component = &r;
    // Taken after all the set-up, so the later difference comes from the destruction alone.
    size_t before = Object::LiveCount();

    w.Destroy(object);
    EXPECT_TRUE(handle) << "still live within the frame";
    // The doomed object still takes part in this frame: its pending Start runs, and OnDisable and
    // OnDestroy follow at the end.
    game.Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    // The three are Doomed, its child and the recorder; components count as live objects too.
    EXPECT_EQ(Object::LiveCount(), before - 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:OnDisable", "r:OnDestroy"}));
}

// Roots leave the middle of their list in every way there is; the rest keep their order and
// stay reachable, however often the list is squeezed.
TEST_F(RuntimeTest, RootsKeepTheirOrderWhateverIsTakenOut)
{
    World& w = world();
    std::vector<SceneObject*> made;
    for (int i = 0; i < 300; ++i) made.push_back(&w.CreateObject("R" + std::to_string(i)));
    // R1 stays a root throughout and takes in the objects that become children.
    SceneObject& holder = *made[1];
    std::vector<std::string> kept; // scene 0 first, then the loaded scene
    std::vector<std::string> children;
    // The first matching branch decides, so 15 is destroyed rather than parented, and 35 is
    // parented rather than kept alive. Of the 300 objects 100 are destroyed, 40 become children of
    // R1, 22 are kept alive across loads and 138 stay as they were, R1 among them through the
    // empty branch.
    for (int i = 0; i < 300; ++i) {
        SceneObject& o = *made[size_t(i)];
        if (i == 1) {
        } else if (i % 3 == 0) {
            w.Destroy(o);
            continue;
        } else if (i % 5 == 0) {
            o.SetParent(&holder);
            children.push_back(o.GetName());
            continue;
        } else if (i % 7 == 0) {
            w.DontDestroyOnLoad(o);
            continue;
        }
        kept.push_back(o.GetName());
    }
    // Destroy takes effect at the end of a frame, so the destroyed roots leave the list here.
    game.Frames(1);
    std::vector<std::string> expected;
    // Repeats the branches above for the kept-alive objects: multiples of 7 that neither 3 nor 5
    // took first, beginning with R7, R14 and R28. Roots() lists them ahead of the loaded scene.
    for (int i = 7; i < 300; i += 7)
        if (i % 3 != 0 && i % 5 != 0) expected.push_back("R" + std::to_string(i));
    expected.insert(expected.end(), kept.begin(), kept.end());
    // A child that becomes a root again goes last; so does a new root.
    holder.GetChild(0)->SetParent(nullptr);
    // The first child is R5, the lowest index divisible by 5 but not by 3. It goes to the end
    // instead of returning to its old place between R4 and R8.
    expected.push_back(children.front());
    w.CreateObject("Late");
    expected.push_back("Late");

    std::vector<std::string> roots;
    for (SceneObject* root : w.Roots()) roots.push_back(root->GetName());
    EXPECT_EQ(roots, expected);
    std::vector<std::string> visited;
    // Returning true carries the walk on. Children are visited as well, so the callback filters
    // for roots.
    w.ForEachSceneObject([&](SceneObject& o) {
        if (!o.GetParent()) visited.push_back(o.GetName());
        return true;
    });
    // The 2 stands for R5 and "Late", which were appended after `kept`. This leaves 22, the length
    // of the kept-alive block at the front of `expected`; the walk reports that block last, so the
    // two parts are swapped before comparing.
    const long keptAlive = long(expected.size() - kept.size() - 2);
    std::vector<std::string> sceneFirst(expected.begin() + keptAlive, expected.end());
    sceneFirst.insert(sceneFirst.end(), expected.begin(), expected.begin() + keptAlive);
    EXPECT_EQ(visited, sceneFirst) << "the loaded scene first, the kept-alive objects last";
    for (const std::string& name : expected) EXPECT_NE(w.Find(name), nullptr) << name;
    EXPECT_EQ(holder.ChildCount(), children.size() - 1);

    // Everything left can still go, in any order.
    for (SceneObject* root : w.Roots())
        if (root->GetName() != "R1") w.Destroy(*root);
    // Until this frame ends the destroyed roots are still in the list.
    game.Frames(1);
    // R1 and its 39 remaining children survive. R5 went with the others because it was a root
    // again.
    EXPECT_EQ(w.Roots(), (std::vector<SceneObject*>{&holder}));
}

// Three recorders show the order of calls as objects are switched on and off: root and child
// follow the root's state, while hidden is also inactive by itself.
TEST_F(RuntimeTest, LifecycleFollowsCreationOrderAndActivation)
{
    World& w = world();
    SceneObject& root = w.CreateObject("Root");
    root.SetActive(false);
    SceneObject& child = w.CreateObject("Child", &root);
    SceneObject& hidden = w.CreateObject("Hidden", &root);
    hidden.SetActive(false);
    for (auto [object, name] : {std::pair{&root, "root"}, {&child, "child"}, {&hidden, "hidden"}}) {
        auto& r = w.AddComponent<Recorder>(*object);
        r.tagName = name;
    }
    EXPECT_TRUE(calls.empty()) << "nothing is created on an inactive object";
    // Goes from parent to child, finishing Awake and OnEnable on one object before the next.
    // Hidden is passed over because its own flag is still off.
    root.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}));
    calls.clear();
    // Start is not part of activation; it waits for the first frame.
    game.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"root:Start", "child:Start"}));
    calls.clear();
    // Disabling one component reports OnDisable at once and leaves its object and the child
    // active.
    root.GetComponent<Recorder>()->SetEnabled(false);
    hidden.SetActive(true);
    // The root's recorder is already disabled, so it gets no second OnDisable. Hidden gets one
    // without ever having had Start, as no frame ran since it was shown.
    root.SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"root:OnDisable", "hidden:Awake", "hidden:OnEnable", "child:OnDisable",
                                               "hidden:OnDisable"}));
    EXPECT_EQ(w.Find("Child"), nullptr) << "inactive objects are not found";
    // Passing true includes inactive objects; of the three recorders the one created first is
    // returned.
    EXPECT_EQ(w.FindObjectOfType<Recorder>(true)->tagName, "root");
}

// Writes its Start and each Update to the journal.
class UpdateNoter : public Behaviour {
    PLATFORM_COMPONENT(UpdateNoter)
public:
    std::string name;
    // Runs after the journal entry, so a test can change other objects in the middle of a frame.
    // Empty means nothing more to do.
    std::function<void()> alsoInUpdate;

protected:
    // Writes without a null check: this needs the journal to be set, which holds while a test body
    // runs its frames.
    void Start() override { journal->push_back(name + ":Start"); }
    void Update() override
    {
        journal->push_back(name);
        // Calling an empty std::function throws, hence the test.
        if (alsoInUpdate) alsoInUpdate();
    }
};

const ClassDescription& UpdateNoter::Description()
{
    static const ClassDescription d{ClassBuilder<UpdateNoter, Behaviour>("UpdateNoter")};
    return d;
}

TEST_F(RuntimeTest, UpdatesKeepCreationOrderHoweverLateEachStarts)
{
    World& w = world();
    std::vector<UpdateNoter*> noters;
    for (const char* name : {"a", "b", "c"}) {
        SceneObject& o = w.CreateObject(name);
        // Components without an Update of their own around them change nothing.
        w.AddComponent<SpriteRenderer>(o);
        // The name can be set after adding, since nothing is written before the first frame.
        noters.push_back(&w.AddComponent<UpdateNoter>(o));
        noters.back()->name = name;
    }
    noters[0]->SetEnabled(false); // before it could start
    game.Frames(1);
    // All pending Starts of a frame come before its first Update, so "c:Start" precedes "b".
    EXPECT_EQ(calls, (std::vector<std::string>{"b:Start", "c:Start", "b", "c"}));
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> frame;
    };
    // The steps build on one another, so their order matters: each begins in the state the one
    // before left. Changes made between frames count from the next frame, while the two hooks in
    // Update show that a component is reached in the current frame only if its turn has not yet
    // passed.
    const std::vector<Step> steps = {
        {"the first one starts late and updates first", [&] { noters[0]->SetEnabled(true); }, {"a:Start", "a", "b", "c"}},
        {"a hidden one is left out", [&] { noters[1]->GetSceneObject().SetActive(false); }, {"a", "c"}},
        {"shown again it takes its place, not started twice", [&] { noters[1]->GetSceneObject().SetActive(true); }, {"a", "b", "c"}},
        {"a disabled one is left out", [&] { noters[1]->SetEnabled(false); }, {"a", "c"}},
        {"enabled again, back in its place", [&] { noters[1]->SetEnabled(true); }, {"a", "b", "c"}},
        {"shown by an earlier one's Update, it updates that frame, once",
         [&] {
             noters[1]->GetSceneObject().SetActive(false);
             // Lets a frame pass with b hidden, so the frame that is checked begins without it.
             game.Frames(1);
             noters[0]->alsoInUpdate = [&] { noters[1]->GetSceneObject().SetActive(true); };
         },
         {"a", "b", "c"}},
        {"shown by a later one's Update, it waits for the next frame",
         [&] {
             // Without this, a would show b again before c gets its turn, and b would not have to
             // wait.
             noters[0]->alsoInUpdate = nullptr;
             noters[1]->GetSceneObject().SetActive(false);
             game.Frames(1);
             noters[2]->alsoInUpdate = [&] { noters[1]->GetSceneObject().SetActive(true); };
         },
         {"a", "c"}},
        {"and then takes its place", [&] { noters[2]->alsoInUpdate = nullptr; }, {"a", "b", "c"}},
        {"a destroyed one is gone",
         [&] {
             // Must be the last step, because noters[2] points to a destroyed component after the
             // next frame.
             w.Destroy(noters[2]->GetSceneObject());
             game.Frames(1);
         },
         {"a", "b"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Comes after the change, because some changes run frames of their own and fill the
        // journal.
        calls.clear();
        game.Frames(1);
        EXPECT_EQ(calls, step.frame);
    }
}

// ---- routines ------------------------------------------------------------------------------

class Waiter : public Behaviour {
    PLATFORM_COMPONENT(Waiter)
public:
    std::vector<std::pair<std::string, uint64_t>> steps; // label, frame
    // Notes the frame before and after one wait chosen by `kind`: 0 for game time, 1 for real
    // time, 2 for the next frame; another value does not wait at all. The label is taken by value
    // because the coroutine still needs it after the caller's argument is gone.
    FrameRoutine Wait(std::string label, int kind, double seconds)
    {
        // A reference, so that the count read after the wait is that of the frame in which the
        // routine resumes.
        auto& time = GetWorld().time;
        steps.emplace_back(label + " begins", time.frameCount);
        if (kind == 0) co_await WaitForSeconds{seconds};
        if (kind == 1) co_await WaitForSecondsRealtime{seconds};
        if (kind == 2) co_await WaitForNextFrame{};
        steps.emplace_back(label + " ends", time.frameCount);
    }
    // Stops every routine of its owner, itself included, in the middle of a step.
    FrameRoutine StopEverything()
    {
        // Moves the stop into a frame, so that it happens while the runtime is stepping routines
        // and not inside StartRoutine.
        co_await WaitForNextFrame{};
        // Marks the routines as stopped but does not cut this one off: it runs on to its next
        // co_await, so the entry below is still written.
        StopAllRoutines();
        steps.emplace_back("stopped itself", GetWorld().time.frameCount);
        co_await WaitForNextFrame{};
        steps.emplace_back("never", GetWorld().time.frameCount);
    }
};

const ClassDescription& Waiter::Description()
{
    static const ClassDescription d{ClassBuilder<Waiter, Behaviour>("Waiter")};
    return d;
}

// Gives the frame of the first matching end, or 0 if the routine has not ended.
uint64_t EndFrame(const Waiter& w, const std::string& label)
{
    for (auto& [l, frame] : w.steps)
        if (l == label + " ends") return frame;
    return 0;
}

TEST_F(RuntimeTest, RoutinesWaitInGameOrRealTime)
{
    World& w = world();
    auto& waiter = w.AddComponent<Waiter>(w.CreateObject("W"));
    waiter.StartRoutine(waiter.Wait("game", 0, 1.5));
    waiter.StartRoutine(waiter.Wait("real", 1, 1.5));
    // Even a wait of zero seconds suspends until the next frame, so no "ends" entry exists yet
    // when the four begins are counted.
    waiter.StartRoutine(waiter.Wait("zero", 0, 0));
    waiter.StartRoutine(waiter.Wait("frame", 2, 0));
    EXPECT_EQ(waiter.steps.size(), 4u) << "the first step runs when started";
    game.Frames(1);
    EXPECT_EQ(EndFrame(waiter, "zero"), 1u);
    EXPECT_EQ(EndFrame(waiter, "frame"), 1u);
    w.SetTimeScale(0.5);
    game.Frames(200);
    // 1.5 s of real time is frame 90; game time runs at half speed from frame 1.
    EXPECT_EQ(EndFrame(waiter, "real"), 90u);
    // 1.5 s takes 90 frames at full speed. Frame 1 ran at full speed, and the other 89 frames'
    // worth needs 178 frames at half speed, so the wait ends in frame 179.
    EXPECT_EQ(EndFrame(waiter, "game"), 1u + 178u);
}

TEST_F(RuntimeTest, RoutinesStopWithTheirOwnerAndCanBeSteppedByHand)
{
    World& w = world();
    SceneObject& object = w.CreateObject("W");
    auto& waiter = w.AddComponent<Waiter>(object);
    FrameRoutine stepped = waiter.StartRoutine(waiter.Wait("stepped", 0, 10));
    waiter.StartRoutine(waiter.Wait("stopped", 0, 1));
    // Resumes past the 10 s wait without any time having passed. False means that nothing is left
    // to run.
    EXPECT_FALSE(stepped.Step()) << "a step by hand runs the rest at once";
    EXPECT_EQ(waiter.steps.back().first, "stepped ends");
    EXPECT_TRUE(stepped.IsFinished());
    waiter.StopAllRoutines();
    // Twice the 60 frames that "stopped" was waiting for, so it would have ended by now had it not
    // been stopped.
    game.Frames(120);
    // The three are both begins and the end that was stepped by hand.
    EXPECT_EQ(waiter.steps.size(), 3u) << "a stopped routine never resumes";

    // StopAllRoutines does not bar the owner from starting new ones.
    FrameRoutine orphan = waiter.StartRoutine(waiter.Wait("orphan", 0, 1));
    w.Destroy(object);
    game.Frames(1);
    // One frame is far less than the 1 s wait, so it is the owner's destruction that finished it.
    // The handle can still be asked after the owner is gone.
    EXPECT_TRUE(orphan.IsFinished());
    EXPECT_FALSE(orphan.Step());
    EXPECT_EQ(w.RunningRoutineCount(), 0u);
}

// Posts work in its own name and destroys its object in the same Update. The post misses this
// frame's drain, and by the next one the owner is gone.
class PostAndDestroy : public Behaviour {
    PLATFORM_COMPONENT(PostAndDestroy)
public:
    std::function<void()> run;

protected:
    void Update() override
    {
        GetWorld().executor.Post(Ref<Object>(this), run);
        GetWorld().Destroy(GetSceneObject());
    }
};

const ClassDescription& PostAndDestroy::Description()
{
    static const ClassDescription d{ClassBuilder<PostAndDestroy, Behaviour>("PostAndDestroy")};
    return d;
}

TEST_F(RuntimeTest, ARoutineMayStopItselfMidStep)
{
    World& w = world();
    auto& waiter = w.AddComponent<Waiter>(w.CreateObject("W"));
    FrameRoutine self = waiter.StartRoutine(waiter.StopEverything());
    FrameRoutine other = waiter.StartRoutine(waiter.Wait("other", 0, 5));
    // The stop happens in frame 1; the further frames would let a wrongly kept routine reach
    // "never". The 5 s wait of the other cannot have run out.
    game.Frames(3);
    EXPECT_TRUE(self.IsFinished());
    EXPECT_TRUE(other.IsFinished());
    EXPECT_EQ(waiter.steps.back().first, "stopped itself");
    EXPECT_EQ(w.RunningRoutineCount(), 0u);
}

TEST_F(RuntimeTest, ExecutorRunsPostedWorkAtTheStartOfTheNextFrame)
{
    World& w = world();
    SceneObject& owner = w.CreateObject("Owner");
    std::vector<std::string> ran;
    // Work posted from inside posted work goes to the following frame, so the drain cannot run on
    // without end.
    w.executor.Post([&] {
        ran.push_back("first");
        w.executor.Post([&] { ran.push_back("posted while draining"); });
    });
    w.executor.Post(Ref<Object>(&owner), [&] { ran.push_back("owned"); });
    SceneObject& gone = w.CreateObject("Gone");
    w.executor.Post(Ref<Object>(&gone), [&] { ran.push_back("still live"); });
    // Only marks the object: the next drain comes before the end of that frame and still finds the
    // owner live.
    w.Destroy(gone);
    EXPECT_TRUE(ran.empty());
    game.Frames(1); // destroys `gone` at its end, but its work was drained before
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "owned", "still live"}));
    game.Frames(1);
    EXPECT_EQ(ran.back(), "posted while draining");

    // Posted after this frame's drain for an owner destroyed at the frame's end.
    auto& poster = w.AddComponent<PostAndDestroy>(w.CreateObject("Late"));
    // Set in time, since Update first runs in the frames below.
    poster.run = [&] { ran.push_back("late"); };
    // The first frame posts and destroys, and the later ones would have run the work.
    game.Frames(3);
    EXPECT_EQ(ran.back(), "posted while draining") << "work of a destroyed owner is dropped";
}

} // namespace

// ---- the single instances of a World -------------------------------------------------------

// Counts the live copies of itself in its World, as the game's controllers keep what they
// share: a class-level field of the World, not of the process.
class WorldCounted : public Behaviour {
    PLATFORM_COMPONENT(WorldCounted)
public:
    // Reached through Single<Shared>(), which gives one instance per World. `seenAtDestroy` is
    // null unless a test wants the counts, and what it points to must outlive the World.
    struct Shared {
        int alive = 0;
        std::vector<int>* seenAtDestroy = nullptr;
    };

protected:
    void Awake() override { ++Single<Shared>().alive; }
    // Records the count after taking itself off, so the last object destroyed writes 0.
    void OnDestroy() override
    {
        Shared& shared = Single<Shared>();
        --shared.alive;
        if (shared.seenAtDestroy) shared.seenAtDestroy->push_back(shared.alive);
    }
};

const ClassDescription& WorldCounted::Description()
{
    static const ClassDescription d{
        ClassBuilder<WorldCounted, Behaviour>("WorldCounted").StaticField("alive", &WorldCounted::Shared::alive)};
    return d;
}

TEST(WorldSinglesTest, EachWorldHasItsOwnAndTheyOutliveItsObjects)
{
    // Declared outside the block, because the first World still writes to it while being
    // destroyed.
    std::vector<int> seen;
    {
        World first, second;
        // The objects are active, so Awake has counted them before any frame runs.
        for (int i = 0; i < 2; ++i) first.AddComponent<WorldCounted>(first.CreateObject("A" + std::to_string(i)));
        Component& inSecond = second.AddComponent<WorldCounted>(second.CreateObject("B"));
        EXPECT_EQ(first.Single<WorldCounted::Shared>().alive, 2);
        EXPECT_EQ(second.Single<WorldCounted::Shared>().alive, 1) << "the second World does not see the first's";
        const FieldDescription* alive = WorldCounted::Description().FindField("alive");
        ASSERT_NE(alive, nullptr);
        EXPECT_TRUE(alive->isStatic);
        // The access is given a component, not a World, and finds the count through it: 1 here,
        // where the first World would give 2.
        EXPECT_EQ(alive->access->Number(inSecond), 1) << "the class-level field reads its component's World";
        // Set on the first World alone, so tearing down the second leaves no entry. The two
        // objects of the first then write 1 and 0.
        first.Single<WorldCounted::Shared>().seenAtDestroy = &seen;
    }
    // Torn down with its World, each object still found the World's count.
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));

    World later;
    EXPECT_EQ(later.Single<WorldCounted::Shared>().alive, 0) << "a new World starts afresh";
}
