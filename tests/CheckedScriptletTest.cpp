// The checked base: linking of companions, validation messages and initialisation order.
#include <optional>

#include "TestSupport.h"
#include "framework/CheckedScriptlet.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/runtime/FieldTraits.h"

using namespace Platform;
using Tovi::CheckedScriptlet;

namespace {

// The underlying types matter here. Calm and A are both 0, yet the 0 is reported for Mood, stored
// as int32_t, and not for Tiny, stored as int8_t.
enum class Mood : int32_t { Calm, Angry };
enum class Tiny : int8_t { A, B };

} // namespace

namespace Platform {
// A specialisation must be declared before the first use that would instantiate the primary
// template, here the enum fields in Probe::Description, and it has to belong to namespace
// Platform.
template <>
struct EnumDescription<Mood> {
    static constexpr const char* name = "Mood";
    static std::span<const std::string_view> Names()
    {
        // Listed in the order of the enumerators, so that index 0 is Calm and index 1 is Angry.
        // Static storage keeps the returned span valid after the function ends.
        static constexpr std::string_view names[] = {"Calm", "Angry"};
        return names;
    }
};
template <>
struct EnumDescription<Tiny> {
    static constexpr const char* name = "Tiny";
    static std::span<const std::string_view> Names()
    {
        static constexpr std::string_view names[] = {"A", "B"};
        return names;
    }
};
} // namespace Platform

namespace {

// Every kind of field, set so that nothing is reported.
class Probe : public CheckedScriptlet {
    PLATFORM_COMPONENT(Probe)
public:
    // The checked numbers start at 1, since a 0 would be reported unless the description allows
    // it.
    int32_t number = 1;
    int32_t zeroAllowed = 1;
    float ratio = 1;
    double amount = 1;
    Mood mood = Mood::Angry;
    Tiny tiny = Tiny::A;
    std::string label = "x";
    std::string note = "x";
    // The optional tells an unset array from an empty one: unset passes the check, empty is
    // reported.
    std::optional<std::vector<Ref<SceneObject>>> targets;
    // Holds one unset element, which would be reported without CanHaveNullElements in the
    // description.
    std::vector<Ref<SceneObject>> sparse = std::vector<Ref<SceneObject>>(1);
    std::vector<int32_t> values{1};
    // Has no default that passes, since a reference needs an object; Make points it at the probe's
    // own object.
    Ref<SceneObject> target;
    Ref<SceneObject> optionalTarget;
    // This field and the next three can stay at zero, because bool, 64-bit, 8-bit and unsigned
    // fields are not checked.
    bool flag = false;
    int64_t big = 0;
    int8_t small = 0;
    uint32_t unsignedCount = 0;
    Colour tint;
    // hidden and transient may be 0 without a message, as the description marks them HideInEditor
    // and NotSerialised.
    int32_t hidden = 0;
    int32_t transient = 0;
    // One value for all probes, so a test that sets it to 0 has to put back 1, or later probes
    // would report it.
    static int32_t shared;
    // Left out of the description, so the check does not see its 0.
    int onAwakeCalls = 0;

protected:
    void OnAwake() override { ++onAwakeCalls; }

private:
    // A zero and an empty list would both be reported in public fields; the Private flag keeps
    // these two out of the check.
    int32_t secret = 0;
    std::vector<int32_t> secretList;
};
int32_t Probe::shared = 1;

const ClassDescription& Probe::Description()
{
    // Built once, on the first call. The name given here is the one that appears in the messages,
    // and a member that is not listed is unknown to the check.
    static const ClassDescription d{ClassBuilder<Probe, CheckedScriptlet>("Probe")
                                        .Field("number", &Probe::number)
                                        .Field("zeroAllowed", &Probe::zeroAllowed, CanBeZero)
                                        .Field("ratio", &Probe::ratio)
                                        .Field("amount", &Probe::amount)
                                        .Field("mood", &Probe::mood)
                                        .Field("tiny", &Probe::tiny)
                                        .Field("label", &Probe::label)
                                        .Field("note", &Probe::note, CanBeEmpty)
                                        .Field("targets", &Probe::targets)
                                        .Field("sparse", &Probe::sparse, CanHaveNullElements)
                                        .Field("values", &Probe::values)
                                        .Field("target", &Probe::target)
                                        .Field("optionalTarget", &Probe::optionalTarget, CanBeNull)
                                        .Field("flag", &Probe::flag)
                                        .Field("big", &Probe::big)
                                        .Field("small", &Probe::small)
                                        .Field("unsignedCount", &Probe::unsignedCount)
                                        .Field("tint", &Probe::tint)
                                        .Field("hidden", &Probe::hidden, HideInEditor)
                                        .Field("transient", &Probe::transient, NotSerialised)
                                        .StaticField("shared", &Probe::shared)
                                        .Field("secret", &Probe::secret, Private)
                                        .Field("secretList", &Probe::secretList, Private)};
    return d;
}

// Inherits Probe's fields; its own location names it.
class ProbeChild : public Probe {
    PLATFORM_COMPONENT(ProbeChild)
public:
    int32_t childNumber = 1;
};

const ClassDescription& ProbeChild::Description()
{
    // Lists just the new field; those of Probe come in through the base type given to
    // ClassBuilder.
    static const ClassDescription d{
        ClassBuilder<ProbeChild, Probe>("ProbeChild").Field("childNumber", &ProbeChild::childNumber)};
    return d;
}

// change spoils a probe that would otherwise pass, and errors is the complete log expected from
// it, so an empty list means no message at all.
struct CheckCase {
    const char* name;
    std::function<void(Probe&)> change;
    std::vector<std::string> errors;
};

class CheckedScriptletTest : public ::testing::Test {
protected:
    TestSupport::Game game;
    TestSupport::LogCapture log;

    // Adds T to a fresh object, lets `setup` change it, then creates it.
    template <class T>
    T& Make(const std::string& name, const std::function<void(T&)>& setup = {})
    {
        SceneObject& object = game.world().CreateObject(name);
        // Inactive during the set-up, because a component added to an active object is created at
        // once and would be checked with its defaults. Creation and its check wait for
        // SetActive(true), when setup has made its changes.
        object.SetActive(false);
        T& c = game.world().AddComponent<T>(object);
        // Set before setup runs, so that a case can clear it again. The if constexpr drops the
        // assignment for types that are not probes and may have no target.
        if constexpr (std::is_base_of_v<Probe, T>) c.target = &object;
        if (setup) setup(c);
        object.SetActive(true);
        return c;
    }
};

TEST_F(CheckedScriptletTest, EachWrongFieldLogsItsMessage)
{
    // The middle part shared by the messages; the P in it has to match the object name passed to
    // Make.
    const std::string where = " in Probe on object P";
    // Zero and negative are separate rules: CanBeZero accepts a 0 in zeroAllowed, yet -3 is still
    // reported. NaN passes because it compares neither equal to 0 nor less than 0.
    const std::vector<CheckCase> cases = {
        {"all fine", [](Probe&) {}, {}},
        {"int zero", [](Probe& p) { p.number = 0; },
         {"number is 0" + where + ". It can't be 0. You should set it to something != 0 in the Inspector"}},
        {"int negative", [](Probe& p) { p.number = -1; },
         {"number is -1" + where + ". It can't be < 0. You should set it to something >= 0 in the Inspector"}},
        {"zero allowed", [](Probe& p) { p.zeroAllowed = 0; }, {}},
        {"zero allowed is not negative allowed", [](Probe& p) { p.zeroAllowed = -3; },
         {"zeroAllowed is -3" + where + ". It can't be < 0. You should set it to something >= 0 in the Inspector"}},
        {"float NaN passes", [](Probe& p) { p.ratio = std::nanf(""); }, {}},
        {"float negative fraction", [](Probe& p) { p.ratio = -0.5f; },
         {"ratio is -0.5" + where + ". It can't be < 0. You should set it to something >= 0 in the Inspector"}},
        {"double zero", [](Probe& p) { p.amount = 0; },
         {"amount is 0" + where + ". It can't be 0. You should set it to something != 0 in the Inspector"}},
        {"enum of int zero", [](Probe& p) { p.mood = Mood::Calm; },
         {"mood is 0" + where + ". It can't be 0. You should set it to something != 0 in the Inspector"}},
        {"enum of int8 never checked", [](Probe& p) { p.tiny = Tiny::A; }, {}},
        {"empty text", [](Probe& p) { p.label = ""; },
         {"label is empty" + where + ". You should set some text for it in the Inspector"}},
        {"blank text passes", [](Probe& p) { p.label = "   "; }, {}},
        {"empty text allowed", [](Probe& p) { p.note = ""; }, {}},
        {"unset array passes", [](Probe& p) { p.targets.reset(); }, {}},
        {"empty array", [](Probe& p) { p.targets.emplace(); },
         {"targets array empty" + where + ". Make sure you have filled the array in Inspector"}},
        {"three unset elements, one message", [](Probe& p) { p.targets = std::vector<Ref<SceneObject>>(3); },
         {"A null element found in array targets" + where +
          ". Make sure you set up the links to all array elemens in Inspector"}},
        {"unset elements allowed", [](Probe& p) { p.sparse = {nullptr, nullptr}; }, {}},
        {"empty value array", [](Probe& p) { p.values.clear(); },
         {"values array empty" + where + ". Make sure you have filled the array in Inspector"}},
        {"unset reference", [](Probe& p) { p.target = nullptr; },
         {"target is null" + where + ". You should set it in the Inspector"}},
        {"unset reference allowed", [](Probe& p) { p.optionalTarget = nullptr; }, {}},
        {"bool, 64-bit, 8-bit and unsigned never checked",
         [](Probe& p) {
             p.flag = false;
             p.big = 0;
             p.small = 0;
             p.unsignedCount = 0;
         },
         {}},
        {"hidden and not serialised skipped",
         [](Probe& p) {
             // The 0 here and the -1 below would break the zero rule and the negative rule if
             // these two fields were checked.
             p.hidden = 0;
             p.transient = -1;
         },
         {}},
        {"class-level field checked", [](Probe&) { Probe::shared = 0; },
         {"shared is 0" + where + ". It can't be 0. You should set it to something != 0 in the Inspector"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The probes of earlier cases stay in the world, so the log is emptied to compare the
        // messages of this case alone.
        log.Clear();
        // Put back for each case, because the class-level one sets it to 0 for all probes.
        Probe::shared = 1;
        Make<Probe>("P", [&](Probe& p) {
            // One element that is set, so that targets passes. It comes before change, which may
            // then unset or empty the array.
            p.targets = std::vector<Ref<SceneObject>>{&p.GetSceneObject()};
            c.change(p);
        });
        EXPECT_EQ(log.Errors(), c.errors);
    }
    // The last case left a 0 behind, which would add an error to probes in other tests of this
    // process.
    Probe::shared = 1;
}

TEST_F(CheckedScriptletTest, InheritedFieldsAreCheckedUnderTheConcreteName)
{
    Probe::shared = 0; // declared by Probe, so a ProbeChild does not report it
    Make<ProbeChild>("C", [](ProbeChild& c) {
        c.number = 0;
        c.childNumber = 0;
    });
    Probe::shared = 1;
    // A class's own field is reported ahead of the inherited one, and the comparison depends on
    // that order. Both messages name ProbeChild although number is declared by Probe.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "childNumber is 0 in ProbeChild on object C. It can't be 0. You should set it to something != 0 in the Inspector",
                                "number is 0 in ProbeChild on object C. It can't be 0. You should set it to something != 0 in the Inspector"}));
}

TEST_F(CheckedScriptletTest, SecondInitOnlyRelinksAndOnAwakeRunsOnce)
{
    // The 0 gives the single error. If the two extra calls below checked again, the count would
    // rise to 3.
    Probe& p = Make<Probe>("P", [](Probe& p) { p.number = 0; });
    EXPECT_EQ(log.Errors().size(), 1u);
    p.InitCheckedScriptlet();
    p.InitCheckedScriptlet();
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(p.onAwakeCalls, 1);
}

// ---- linking -------------------------------------------------------------------------------

class Linker : public CheckedScriptlet {
    PLATFORM_COMPONENT(Linker)
public:
    // An array takes all the components of its type on the object, while a single reference takes
    // the first one added.
    std::vector<Ref<SpriteRenderer>> renderers;
    Ref<Camera> cam;
    Ref<Component> asBase;      // a base of a required type: never linked
    Ref<Collider2D> asCollider; // a base of BoxCollider2D: never linked
    Ref<BoxCollider2D> box;
    // Its type is required, but without AutoLink in the description it keeps whatever it was
    // given.
    Ref<SpriteRenderer> notMarked;
    // Lets the tests see the private reference below.
    Ref<SpriteRenderer> First() const { return renderer; }

private:
    Ref<SpriteRenderer> renderer; // private: linked on its own level
};

const ClassDescription& Linker::Description()
{
    // Repeated calls of Requires add up, so all three companion types are required. CanBeNull on
    // asBase, asCollider, box and notMarked keeps the check silent when they stay unset; a missing
    // companion is still reported by the linking.
    static const ClassDescription d{ClassBuilder<Linker, CheckedScriptlet>("Linker")
                                        .Requires({&SpriteRenderer::Description()})
                                        .Requires({&Camera::Description(), &BoxCollider2D::Description()})
                                        .Field("renderers", &Linker::renderers, AutoLink)
                                        .Field("cam", &Linker::cam, AutoLink)
                                        .Field("asBase", &Linker::asBase, AutoLink | CanBeNull)
                                        .Field("asCollider", &Linker::asCollider, AutoLink | CanBeNull)
                                        .Field("box", &Linker::box, AutoLink | CanBeNull)
                                        .Field("notMarked", &Linker::notMarked, CanBeNull)
                                        .Field("renderer", &Linker::renderer, AutoLink | Private)};
    return d;
}

// Requires nothing itself: the inherited declarations still count for its own fields.
class LinkerChild : public Linker {
    PLATFORM_COMPONENT(LinkerChild)
public:
    // Filled through the Camera requirement that Linker declares.
    Ref<Camera> childCam;
};

const ClassDescription& LinkerChild::Description()
{
    static const ClassDescription d{
        ClassBuilder<LinkerChild, Linker>("LinkerChild").Field("childCam", &LinkerChild::childCam, AutoLink)};
    return d;
}

TEST_F(CheckedScriptletTest, LinksRequiredCompanionsLevelByLevel)
{
    SceneObject& object = game.world().CreateObject("L");
    object.SetActive(false);
    // Two renderers in a known order, so that linking the first can be told from linking all. No
    // BoxCollider2D is added, which brings about the messages expected below.
    auto& r1 = game.world().AddComponent<SpriteRenderer>(object);
    auto& r2 = game.world().AddComponent<SpriteRenderer>(object);
    auto& cam = game.world().AddComponent<Camera>(object);
    auto& linker = game.world().AddComponent<LinkerChild>(object);
    // This field and the next are preset to the second renderer. Linking would pick the first, r1,
    // so a field that was linked by mistake would show.
    linker.asBase = &r2;
    linker.notMarked = &r2;
    object.SetActive(true);

    EXPECT_EQ(linker.First().Get(), &r1);
    EXPECT_EQ(linker.renderers, (std::vector<Ref<SpriteRenderer>>{&r1, &r2}));
    EXPECT_EQ(linker.cam.Get(), &cam);
    EXPECT_EQ(linker.childCam.Get(), &cam);
    EXPECT_EQ(linker.asBase.Get(), &r2) << "a base type is not a required type";
    EXPECT_EQ(linker.asCollider.Get(), nullptr);
    EXPECT_EQ(linker.notMarked.Get(), &r2);
    // The public field is linked on both levels, and linked again when the object's broadcast
    // reaches the component itself, so its absence is told four times.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>(
                                4, "Component BoxCollider2D is required by LinkerChild on object L but the component is missing")));

    // A later call links again without checking again.
    linker.cam = nullptr;
    // Drops the four messages from the creation, so that the count below belongs to the second
    // call alone.
    log.Clear();
    linker.InitCheckedScriptlet();
    EXPECT_EQ(linker.cam.Get(), &cam);
    // One linking pass goes over two levels, LinkerChild and Linker, and reports the collider on
    // both. The creation made two passes, which gave the four messages above.
    EXPECT_EQ(log.Errors().size(), 2u) << "only the missing companion is reported again";
}

TEST_F(CheckedScriptletTest, MissingArrayCompanionGivesEmptyArray)
{
    SceneObject& object = game.world().CreateObject("L");
    object.SetActive(false);
    game.world().AddComponent<Camera>(object);
    game.world().AddComponent<BoxCollider2D>(object);
    auto& linker = game.world().AddComponent<Linker>(object);
    // Starts with two unset elements, so an empty array at the end shows that linking replaced the
    // contents.
    linker.renderers = {nullptr, nullptr};
    object.SetActive(true);
    EXPECT_TRUE(linker.renderers.empty());
    // A pass reports SpriteRenderer twice, for renderers and for the private renderer. The check
    // runs once, between the two passes, so the list has 2 + 1 + 2 messages. The private reference
    // is still unset then but gives no "is null" message.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "Component SpriteRenderer is required by Linker on object L but the component is missing",
                                "Component SpriteRenderer is required by Linker on object L but the component is missing",
                                "renderers array empty in Linker on object L. Make sure you have filled the array in Inspector",
                                // the broadcast to the object links again
                                "Component SpriteRenderer is required by Linker on object L but the component is missing",
                                "Component SpriteRenderer is required by Linker on object L but the component is missing"}));
}

// ---- initialisation of related components --------------------------------------------------

class Holder : public CheckedScriptlet {
    PLATFORM_COMPONENT(Holder)
public:
    Ref<Probe> probe;
    // The list may be empty, but an unset element in it is still reported, as the description
    // gives CanBeEmpty and not CanHaveNullElements.
    std::vector<Ref<Probe>> probes;
    // Two holders can point at each other through this, which is how the cycle test builds its
    // loop.
    Ref<Holder> peer;
    int onAwakeCalls = 0;

protected:
    void OnAwake() override { ++onAwakeCalls; }
};

const ClassDescription& Holder::Description()
{
    static const ClassDescription d{ClassBuilder<Holder, CheckedScriptlet>("Holder")
                                        .Field("probe", &Holder::probe, CanBeNull)
                                        .Field("probes", &Holder::probes, CanBeEmpty)
                                        .Field("peer", &Holder::peer, CanBeNull)};
    return d;
}

class RuntimeAdded : public Probe {
    PLATFORM_COMPONENT(RuntimeAdded)
};

const ClassDescription& RuntimeAdded::Description()
{
    // The mark is the sole difference from Probe. With it Awake logs a line and skips
    // InitCheckedScriptlet, but still calls OnAwake.
    static const ClassDescription d{ClassBuilder<RuntimeAdded, Probe>("RuntimeAdded").MarkCanBeAddedInRuntime()};
    return d;
}

// Supplies its own creation step, as touch input does.
class OwnAwake : public Probe {
    PLATFORM_COMPONENT(OwnAwake)
protected:
    // Replaces the inherited creation step, so neither InitCheckedScriptlet nor OnAwake runs when
    // the object is created.
    void Awake() override {}
};

const ClassDescription& OwnAwake::Description()
{
    static const ClassDescription d{ClassBuilder<OwnAwake, Probe>("OwnAwake")};
    return d;
}

TEST_F(CheckedScriptletTest, ReferencedTemplatesAndDescendantsAreCheckedBeforeTheirOwnCreation)
{
    World& world = game.world();
    SceneObject& catalogue = world.CreateTemplate("Template");
    Probe& inTemplate = world.AddComponent<Probe>(catalogue);
    inTemplate.target = &catalogue;
    inTemplate.number = 0;
    // The holder does not refer to this child, so its message below shows that initialisation
    // passes from a template on to the objects under it.
    SceneObject& templateChild = world.CreateTemplate("TemplateChild", &catalogue);
    Probe& deep = world.AddComponent<Probe>(templateChild);
    deep.target = &templateChild;
    deep.label = "";

    SceneObject& root = world.CreateObject("Root");
    // Stays inactive until the whole tree is filled in, so that nothing is checked half set up.
    root.SetActive(false);
    Holder& holder = world.AddComponent<Holder>(root);
    // The template's probe is reached through this array. The unset element beside it gives a
    // message of its own and must not stop the walk over the others.
    holder.probes = {&inTemplate, nullptr};
    SceneObject& child = world.CreateObject("Child", &root);
    Probe& childProbe = world.AddComponent<Probe>(child);
    childProbe.target = &child;
    childProbe.ratio = 0;
    // Sets everything off: the holder is checked, and with it the template it refers to and the
    // probe on the child object.
    root.SetActive(true);

    EXPECT_TRUE(childProbe.IsInitialized());
    EXPECT_TRUE(inTemplate.IsInitialized());
    EXPECT_TRUE(deep.IsInitialized()) << "the template's broadcast reaches its descendants";
    EXPECT_EQ(inTemplate.onAwakeCalls, 0) << "a template is never created";
    EXPECT_EQ(childProbe.onAwakeCalls, 1);
    auto errors = log.Errors();
    // Sorted because the test is about which messages appear, not about the order in which the
    // objects are visited.
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "A null element found in array probes in Holder on object Root. Make sure you set up the links to all array elemens in Inspector",
                          "label is empty in Probe on object TemplateChild. You should set some text for it in the Inspector",
                          "number is 0 in Probe on object Template. It can't be 0. You should set it to something != 0 in the Inspector",
                          "ratio is 0 in Probe on object Child. It can't be 0. You should set it to something != 0 in the Inspector"}));
}

TEST_F(CheckedScriptletTest, CycleOfReferencesInitialisesEachOnce)
{
    World& world = game.world();
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    a.SetActive(false);
    b.SetActive(false);
    Holder& ha = world.AddComponent<Holder>(a);
    Holder& hb = world.AddComponent<Holder>(b);
    Probe& pb = world.AddComponent<Probe>(b);
    pb.target = &b;
    pb.number = 0;
    ha.peer = &hb;
    hb.peer = &ha;
    // B is still inactive, so hb can be reached through ha.peer ahead of its own creation. hb.peer
    // leads back to ha, and without a record of what is already initialised the walk would not
    // end.
    a.SetActive(true);
    b.SetActive(true);
    // The single fault is the 0 in pb.number. pb can be reached by the broadcast on B and by its
    // own creation, and a second check would make the count 2.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(ha.onAwakeCalls, 1);
    EXPECT_EQ(hb.onAwakeCalls, 1);
}

TEST_F(CheckedScriptletTest, RuntimeAddedAndOwnCreationStepSkipInitialisation)
{
    // The 0 is planted so that the check, if it ran, would leave an error in the log.
    RuntimeAdded& added = Make<RuntimeAdded>("R", [](RuntimeAdded& r) { r.number = 0; });
    EXPECT_EQ(log.Lines(LogLevel::Info),
              (std::vector<std::string>{"Component RuntimeAdded can be added in runtime, Awake skips InitCheckedScriptlet"}));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_FALSE(added.IsInitialized());
    EXPECT_EQ(added.onAwakeCalls, 1);

    // Planted with the same 0, which stays unreported until another component's initialisation
    // reaches this one further down.
    OwnAwake& own = Make<OwnAwake>("O", [](OwnAwake& o) { o.number = 0; });
    EXPECT_FALSE(own.IsInitialized());
    EXPECT_EQ(own.onAwakeCalls, 0) << "its own creation step does not call OnAwake";
    EXPECT_TRUE(log.Errors().empty());

    // A checked component created on the same object reaches it through the broadcast.
    game.world().AddComponent<Holder>(own.GetSceneObject());
    // The object is active, so the added Holder was created at once and its broadcast initialised
    // this component, whose own Awake does nothing.
    EXPECT_TRUE(own.IsInitialized());
    // The one error is the 0 planted in number. The Holder has nothing to report, because its
    // references may be unset and its list empty.
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(CheckedScriptletTest, GetRequiredComponentsReportsAbsence)
{
    Probe& p = Make<Probe>("P");
    log.Clear();
    // Both forms log the absence themselves, and return an empty list or null. Two calls give two
    // messages, so asking for a companion that may be missing always leaves an error in the log.
    EXPECT_TRUE(p.GetRequiredComponents(Camera::Description()).empty());
    EXPECT_EQ(p.GetRequiredComponent<Camera>(), nullptr);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>(
                                2, "Component Camera is required by Probe on object P but the component is missing")));
}

} // namespace
