// Scene helpers: lookups by base class and by interface, and bounds over a whole subtree.
#include "TestSupport.h"
#include "framework/Ostra3dUtils.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/runtime/FieldTraits.h"

using namespace Platform;
using Tovi::Ostra3dUtils;

namespace {

// An interface that components of unrelated classes implement.
class IHighlight {
public:
    virtual ~IHighlight() = default;
    // The number tells the implementing classes apart: Glow answers 1, PulsingGlow 2 and Outline
    // 3. A list of strengths therefore shows which components a lookup returned and in what order.
    virtual int Strength() const = 0;
};

// Reached both by its base class and by the interface, so one component can serve both kinds of
// lookup.
class Glow : public Behaviour, public IHighlight {
    PLATFORM_COMPONENT(Glow)
public:
    int Strength() const override { return 1; }
};

// Gets the interface through Glow and changes the number, so a lookup for Glow can show whether it
// returned the derived object or the plain one.
class PulsingGlow : public Glow {
    PLATFORM_COMPONENT(PulsingGlow)
public:
    int Strength() const override { return 2; }
};

// Not a behaviour, yet a highlight.
class Outline : public Component, public IHighlight {
    PLATFORM_COMPONENT(Outline)
public:
    int Strength() const override { return 3; }
};

// Has no strength to report. It serves as a behaviour from which a lookup can start, and as one
// that must not appear in the results itself.
class Plain : public Behaviour {
    PLATFORM_COMPONENT(Plain)
};

const ClassDescription& Glow::Description()
{
    // The function-local static is built on the first call, and later calls return a reference to
    // the same object.
    static const ClassDescription d{ClassBuilder<Glow, Behaviour>("Glow")};
    return d;
}
const ClassDescription& PulsingGlow::Description()
{
    // Names the direct base, Glow, as the C++ declaration does. The interface appears in none of
    // these descriptions, although the tests expect lookups by it to work.
    static const ClassDescription d{ClassBuilder<PulsingGlow, Glow>("PulsingGlow")};
    return d;
}
const ClassDescription& Outline::Description()
{
    static const ClassDescription d{ClassBuilder<Outline, Component>("Outline")};
    return d;
}
const ClassDescription& Plain::Description()
{
    static const ClassDescription d{ClassBuilder<Plain, Behaviour>("Plain")};
    return d;
}

// Keeps the order of the input, so comparing the result checks membership and order at once.
// Entries are dereferenced unchecked, so a null in the list is not allowed.
std::vector<int> Strengths(const std::vector<IHighlight*>& found)
{
    std::vector<int> out;
    for (IHighlight* h : found) out.push_back(h->Strength());
    return out;
}

TEST(Ostra3dUtilsTest, BaseAndInterfaceLookupsStayOnTheObjectInComponentOrder)
{
    World world;
    SceneObject& object = world.CreateObject("Object");
    // The order of these four calls sets the expected results: Plain is no highlight, then come 3,
    // 2 and 1.
    world.AddComponent<Plain>(object);
    world.AddComponent<Outline>(object);
    world.AddComponent<PulsingGlow>(object);
    world.AddComponent<Glow>(object);
    SceneObject& child = world.CreateObject("Child", &object);
    // A lookup that went down to children would add a fourth entry, another 1.
    world.AddComponent<Glow>(child);

    EXPECT_EQ(Strengths(Ostra3dUtils::FindComponentsOfBaseTypeInObject<IHighlight>(object)), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Ostra3dUtils::FindComponentsOfBaseTypeInObject<Glow>(object).size(), 2u) << "a derived class is a Glow";
    // PulsingGlow was added before Glow, so the first match has strength 2, not 1.
    EXPECT_EQ(Ostra3dUtils::FindFirstComponentOfBaseTypeInObject<Glow>(object)->Strength(), 2);
    EXPECT_EQ(Ostra3dUtils::FindFirstComponentOfBaseTypeInObject<IHighlight>(object)->Strength(), 3);
    EXPECT_EQ(Ostra3dUtils::GetInterfaceComponent<IHighlight>(*object.GetComponent<Plain>())->Strength(), 3)
        << "through a behaviour, on its own object";

    SceneObject& bare = world.CreateObject("Bare");
    world.CreateObject("Lit", &bare);
    // The child made on the line above is the first one, hence index 0.
    world.AddComponent<Glow>(*bare.GetChild(0));
    EXPECT_TRUE(Ostra3dUtils::FindComponentsOfBaseTypeInObject<IHighlight>(bare).empty()) << "children are not looked at";
    EXPECT_EQ(Ostra3dUtils::FindFirstComponentOfBaseTypeInObject<IHighlight>(bare), nullptr);
    EXPECT_EQ(Ostra3dUtils::GetInterfaceComponent<IHighlight>(bare), nullptr);
}

TEST(Ostra3dUtilsTest, FindObjectsOfInterfaceCountsEachBehaviourOfAnActiveObject)
{
    World world;
    SceneObject& twoBehaviours = world.CreateObject("Two");
    world.AddComponent<Outline>(twoBehaviours);   // the first highlight, not a behaviour itself
    world.AddComponent<Plain>(twoBehaviours);     // behaviour 1
    world.AddComponent<Glow>(twoBehaviours);      // behaviour 2, and a highlight
    SceneObject& onlyOutline = world.CreateObject("OnlyOutline");
    world.AddComponent<Outline>(onlyOutline);     // no behaviour: never listed
    SceneObject& glowing = world.CreateObject("Glowing");
    world.AddComponent<PulsingGlow>(glowing);
    SceneObject& plain = world.CreateObject("Plain");
    world.AddComponent<Plain>(plain);             // a behaviour without a highlight
    SceneObject& hidden = world.CreateObject("Hidden");
    world.AddComponent<Glow>(hidden);
    hidden.SetActive(false);

    // "Two" is listed twice because it has two behaviours, and both times its first highlight, the
    // Outline, answers: 3, 3. "Glowing" gives the 2. "Hidden" would have added a 1 if inactive
    // objects counted.
    EXPECT_EQ(Strengths(Ostra3dUtils::FindObjectsOfInterface<IHighlight>(world)), (std::vector<int>{3, 3, 2}));
}

// Sprites of 100 x 100 texture pixels: one world unit square at 100 pixels per unit.
class BoundsTest : public ::testing::Test {
protected:
    World world;
    // The pivot in the middle makes the square reach half a unit to either side of its object. The
    // renderers share this one sprite.
    std::shared_ptr<Sprite> square = std::make_shared<Sprite>(Sprite{"square", "", {0, 0, 100, 100}, 100, {0.5f, 0.5f}});

    SceneObject& Rendered(const std::string& name, Vector3 position, SceneObject* parent)
    {
        SceneObject& o = world.CreateObject(name, parent);
        // The position is in world space whatever the parent: "DeepUnderHidden" below is given x =
        // 6 under a parent at x = 4, and its box is expected to end at 6.5, not 10.5.
        o.SetPosition(position);
        world.AddComponent<SpriteRenderer>(o).sprite = square;
        return o;
    }
    static void ExpectBox(const Bounds& b, Vector3 min, Vector3 max)
    {
        Vector3 lo = b.Min(), hi = b.Max();
        // The first pair spells out its type so that the others can be written as bare braces.
        for (auto [got, want] : {std::pair{lo.x, min.x}, {lo.y, min.y}, {lo.z, min.z}, {hi.x, max.x}, {hi.y, max.y}, {hi.z, max.z}})
            EXPECT_NEAR(got, want, 1e-5f);
    }
};

TEST_F(BoundsTest, WithoutAnyRendererTheBoxHasNoSizeAtTheObject)
{
    SceneObject& root = world.CreateObject("Root");
    root.SetPosition({2, 3, 1});
    SceneObject& child = world.CreateObject("Child", &root);
    // A collider has an extent of its own, but it must not widen the box.
    world.AddComponent<BoxCollider2D>(child);
    ExpectBox(Ostra3dUtils::GetBoundsOfObjectWithItsChildren(root), {2, 3, 1}, {2, 3, 1});
}

TEST_F(BoundsTest, ChildrenGrowTheBoxWhichKeepsTheObjectsOwnPositionAndInactiveOnes)
{
    SceneObject& root = world.CreateObject("Root");
    root.SetPosition({0, 0, 0});
    SceneObject& holder = world.CreateObject("Holder", &root); // no renderer of its own
    // Covers 4.5 to 5.5 on both axes and so sets the upper y of 5.5.
    Rendered("Right", {5, 5, 0}, &holder);
    // Covers y from -3.5 to -2.5 and so sets the lower y.
    SceneObject& hidden = Rendered("Hidden", {4, -3, 0}, &root);
    // Sets the upper x of 6.5 and the depth of 2.
    Rendered("DeepUnderHidden", {6, 0, 2}, &hidden);
    hidden.SetActive(false);
    // The start box at the root's position is never dropped: x and y reach down to 0.
    ExpectBox(Ostra3dUtils::GetBoundsOfObjectWithItsChildren(root), {0, -3.5f, 0}, {6.5f, 5.5f, 2});
}

TEST_F(BoundsTest, AnObjectsOwnRendererIsTheStart)
{
    SceneObject& root = Rendered("Root", {10, 10, 0}, nullptr);
    ExpectBox(Ostra3dUtils::GetBoundsOfObjectWithItsChildren(root), {9.5f, 9.5f, 0}, {10.5f, 10.5f, 0});
    // Covers x from 11.5 to 12.5, so the upper x is the one side that moves.
    Rendered("Child", {12, 10, 0}, &root);
    ExpectBox(Ostra3dUtils::GetBoundsOfObjectWithItsChildren(root), {9.5f, 9.5f, 0}, {12.5f, 10.5f, 0});
}

} // namespace
