/*
 * Holds the objects of the loaded scenes and carries their components from creation to teardown.
 * Trees are put together first and then woken by CreateTree, which leads to Awake and OnEnable;
 * Start, Update, routine steps and queued destruction follow in the fixed order of RunFrameBody.
 * Updates run in order of creation index, kept in two parallel arrays that are searched by
 * bisection. Callbacks may add, hide or remove things while a list is being walked, so removal
 * mostly leaves an empty slot that is closed up later. Flags such as awake_, started_ and
 * enableSent_ record which callbacks a component has had, so that they stay paired.
 */
#include "platform/runtime/World.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "platform/runtime/Log.h"

namespace Platform {

World::World()
{
    // Index 0 is the home of objects that outlive scene changes; UnloadScene and DontDestroyOnLoad
    // rely on that number. Index 1 receives objects made before a scene is loaded, and BeginScene
    // may take it over.
    scenes_.push_back({"DontDestroyOnLoad", {}});
    scenes_.push_back({"Untitled", {}});
    currentScene_ = 1;
}

World::~World()
{
    // Routines end while their owners still exist. With the list empty, the StopAllRoutines calls
    // made during the teardown below have nothing left to walk.
    for (auto& routine : routines_) FrameRoutine(routine).Stop();
    routines_.clear();
    // Components hear OnDisable and OnDestroy so that they leave class-level lists.
    for (auto& scene : scenes_)
        while (!scene.roots.Empty()) DestroyNow(scene.roots.Last());
    // Templates go without callbacks: AddComponent and CreateTree leave their components unwoken,
    // so no OnDisable or OnDestroy is owed.
    templates_.Clear();
    singles.Clear();
}

// ---- root lists ----------------------------------------------------------------------------

void World::RootList::Add(std::unique_ptr<SceneObject> object)
{
    // The object remembers its slot so that Take can find it without a search; whatever moves a
    // slot must update this number.
    object->rootSlot_ = slots_.size();
    slots_.push_back(std::move(object));
}

// Hands ownership to the caller and leaves a hole, so the roots after it keep their slots. Returns
// null when the object is not in this list, which the slot check detects even if its stored number
// belongs to another list.
std::unique_ptr<SceneObject> World::RootList::Take(SceneObject& object)
{
    size_t slot = object.rootSlot_;
    if (slot >= slots_.size() || slots_[slot].get() != &object) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(slots_[slot]);
    ++holes_;
    // Holes at the end are dropped at once, so a list that is not empty ends in a real object. A
    // root taken from the end therefore adds no lasting hole.
    while (!slots_.empty() && !slots_.back()) {
        slots_.pop_back();
        --holes_;
    }
    // Squeezing waits until holes are both numerous and more than half of the slots, which keeps
    // its cost small per removal. With 40 slots, 20 holes are left alone (40 > 40 fails) and the
    // 21st closes them all up, leaving 19 slots.
    if (!squeezingHeld_ && holes_ > 16 && holes_ * 2 > slots_.size()) Squeeze();
    return owned;
}

// Keeps the order of the roots but lowers their slot numbers, so an index held from before no
// longer names the same root.
void World::RootList::Squeeze() const
{
    std::erase(slots_, nullptr);
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i]->rootSlot_ = i;
    holes_ = 0;
}

const std::vector<std::unique_ptr<SceneObject>>& World::RootList::Squeezed() const
{
    if (holes_ > 0) Squeeze();
    return slots_;
}

void World::RootList::Clear()
{
    slots_.clear();
    holes_ = 0;
}

// ---- objects -------------------------------------------------------------------------------

SceneObject& World::MakeObject(std::string name, SceneObject* parent, bool isTemplate)
{
    // Anything made under a template is itself a template, even when CreateObject asked for it.
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name), isTemplate || (parent && parent->isTemplate_)));
    SceneObject& ref = *object;
    if (parent) {
        object->parent_ = parent;
        // A new object's own flag is on, so its state in the hierarchy is simply its parent's. The
        // scene index is left alone here because it matters for roots only.
        object->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
        ++parent->childrenVersion_;
    } else if (ref.isTemplate_) {
        // A template root counts as active as well; it is isTemplate_, tested separately, that
        // keeps its components from waking.
        object->activeInHierarchy_ = true;
        templates_.Add(std::move(object));
    } else {
        object->activeInHierarchy_ = true;
        object->sceneIndex_ = currentScene_;
        scenes_[currentScene_].roots.Add(std::move(object));
    }
    return ref;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) { return MakeObject(std::move(name), parent, false); }

SceneObject& World::CreateTemplate(std::string name, SceneObject* parent) { return MakeObject(std::move(name), parent, true); }

// Attaches a component without calling Awake, so that its fields can be filled in first. The live
// count raised here is lowered again by ReleaseComponent.
Component& World::AddComponentUncreated(SceneObject& object, const ClassDescription& type)
{
    assert(type.create && "abstract component class");
    std::unique_ptr<Component> component = type.create();
    component->object_ = &object;
    Component& ref = *component;
    object.components_.push_back(std::move(component));
    ++liveComponents_;
    return ref;
}

Component& World::AddComponent(SceneObject& object, const ClassDescription& type)
{
    Component& component = AddComponentUncreated(object, type);
    // On an active object Awake runs before this returns, so values the caller sets afterwards
    // come too late for it. On an inactive object the component stays unwoken until CreateTree
    // reaches it.
    if (!object.isTemplate_ && object.activeInHierarchy_) Create(component);
    return component;
}

// Takes the object out of whichever list owns it: its parent's children, the templates or its
// scene's roots. The caller then owns the whole subtree, and letting go of the result frees it.
std::unique_ptr<SceneObject> World::Detach(SceneObject& object)
{
    std::unique_ptr<SceneObject> owned;
    if (object.parent_) {
        // From the back: children are mostly taken away last first (teardown, pools).
        auto& list = object.parent_->children_;
        auto it = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &object; });
        if (it != list.rend()) {
            owned = std::move(*it);
            // A reverse iterator's base lies one past its element, hence the step first. For the
            // last of three children, it.base() is position 3, while std::next(it).base() is
            // position 2, the one to erase.
            list.erase(std::next(it).base());
        }
        ++object.parent_->childrenVersion_;
    } else if (object.isTemplate_) {
        owned = templates_.Take(object);
    } else {
        owned = scenes_[object.sceneIndex_].roots.Take(object);
    }
    assert(owned);
    object.parent_ = nullptr;
    return owned;
}

namespace {

// Tells which copy stands for an original; what was not copied maps to itself. If a doll is copied
// together with its hat, the old hat maps to the new one, while the room they stand in still maps
// to the same room.
class MapRemap final : public Remap {
public:
    std::unordered_map<Object*, Object*> copies;
    Object* Map(Object* original) const override
    {
        auto it = copies.find(original);
        return it == copies.end() ? original : it->second;
    }
};

} // namespace

SceneObject& World::Instantiate(const SceneObject& original, SceneObject* parent)
{
    // Without a position the rotation is not used either: the copy keeps the original's local
    // transform.
    return InstantiateTree(original, parent, nullptr, 0);
}

SceneObject& World::Instantiate(const SceneObject& original, Vector3 worldPosition, float rotation, SceneObject* parent)
{
    return InstantiateTree(original, parent, &worldPosition, rotation);
}

SceneObject& World::InstantiateTree(const SceneObject& original, SceneObject* parent, const Vector3* worldPosition,
                                    float rotation)
{
    // Copying takes two passes: the tree is built first and the fields follow, because a field may
    // refer to an object or component that comes later in the tree and has no copy yet.
    MapRemap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Nothing is created until the whole copy is in place, fields and transform included.
    auto copyTree = [&](auto& self, const SceneObject& from, SceneObject* under, std::string name) -> SceneObject& {
        // Asks for a placed object even when the original is a template, which is how templates
        // become part of a scene. Only under a template parent does the copy become a template
        // too.
        SceneObject& to = MakeObject(std::move(name), under, false);
        to.tag_ = from.tag_;
        to.activeSelf_ = from.activeSelf_;
        // MakeObject assumed the object's own flag to be on; with the original's flag copied, the
        // state has to be worked out again before the children take theirs from it.
        to.activeInHierarchy_ = from.activeSelf_ && (under ? under->activeInHierarchy_ : true);
        to.localPosition = from.localPosition;
        to.localScale = from.localScale;
        to.localRotation = from.localRotation;
        // The cast only provides a key of the map's type; the original is not changed through it.
        remap.copies[const_cast<SceneObject*>(&from)] = &to;
        for (const auto& c : from.components_) {
            Component& copy = AddComponentUncreated(to, c->Class());
            copy.enabled_ = c->enabled_;
            remap.copies[c.get()] = &copy;
            pairs.emplace_back(c.get(), &copy);
        }
        for (const auto& child : from.children_) self(self, *child, &to, child->name_);
        return to;
    };
    // Only the root's name is changed: "Hat" gives "Hat(Clone)", while its children keep their
    // names. The lambda receives itself as an argument because it cannot call itself by name.
    SceneObject& root = copyTree(copyTree, original, parent, original.name_ + "(Clone)");
    // Fields that are not serialised keep the values their constructor gave them, so run-time
    // state does not pass from the original to the copy.
    for (auto& [from, to] : pairs)
        for (const FieldDescription* field : from->Class().AllFields())
            if (field->IsSerialised()) field->access->Copy(*from, *to, remap);
    if (worldPosition) {
        root.SetPosition(*worldPosition);
        // The rotation asked for is in world terms and the stored one is relative to the parent:
        // 90 degrees under a parent turned by 30 is stored as 60.
        root.localRotation = rotation - (parent ? parent->GetRotation() : 0);
    }
    if (root.activeInHierarchy_) CreateTree(root);
    return root;
}

// Only queues the object; it stays in place until DestroyPending runs near the end of the frame.
// Asking again has no further effect, so OnDestroy is not sent twice for repeated calls.
void World::Destroy(SceneObject& object)
{
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.push_back(&object);
}

void World::Destroy(Component& component)
{
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.push_back(&component);
}

void World::DontDestroyOnLoad(SceneObject& object)
{
    // Only roots belong to a scene, so the whole tree around the object is moved, not just the
    // object. Templates and trees already in scene 0 are left as they are.
    SceneObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->isTemplate_ || root->sceneIndex_ == 0) return;
    // Take must see the old scene index, so the index changes only afterwards. Add then gives the
    // root a new slot in the other list.
    std::unique_ptr<SceneObject> owned = scenes_[root->sceneIndex_].roots.Take(*root);
    root->sceneIndex_ = 0;
    scenes_[0].roots.Add(std::move(owned));
}

// Frees a tree that was built but not woken, without any callbacks. Every component in it must
// still be unwoken, as the assert demands; releasing them keeps the live count right.
void World::Discard(SceneObject& object)
{
    auto release = [&](auto& self, SceneObject& o) -> void {
        for (auto& c : o.components_) {
            assert(!c->awake_);
            ReleaseComponent(*c);
        }
        for (auto& child : o.children_) self(self, *child);
    };
    release(release, object);
    Detach(object).reset();
}

// ---- scenes --------------------------------------------------------------------------------

size_t World::BeginScene(std::string name)
{
    // The first scene takes over the initial "Untitled" one as long as that holds no roots; two
    // entries means that nothing beyond it has been begun. Otherwise a new entry is added, and the
    // returned index is its position in scenes_.
    if (scenes_.size() == 2 && scenes_[1].roots.Empty() && scenes_[1].name == "Untitled") {
        scenes_[1].name = std::move(name);
        currentScene_ = 1;
    } else {
        scenes_.push_back({std::move(name), {}});
        currentScene_ = scenes_.size() - 1;
    }
    return currentScene_;
}

// Queues the roots for destruction rather than freeing them, so they last until DestroyPending.
// The scene's entry stays, which keeps the indices of later scenes valid. Scene 0 and unknown
// indices are ignored.
void World::UnloadScene(size_t scene)
{
    if (scene == 0 || scene >= scenes_.size()) return;
    const RootList& roots = scenes_[scene].roots;
    for (size_t i = 0; i < roots.SlotCount(); ++i)
        if (SceneObject* root = roots.At(i)) Destroy(*root);
}

void World::CreateSceneComponents(size_t scene)
{
    // Index loop: creation may add roots (copies) to the scene, and roots that leave it
    // leave holes; with squeezing held off, every slot keeps its place until the loop ends.
    RootList& roots = scenes_[scene].roots;
    roots.HoldSqueezing(true);
    // The slot count is read afresh each time round: it grows when Awake adds roots, and shrinks
    // when roots at the end are taken away.
    for (size_t i = 0; i < roots.SlotCount(); ++i)
        if (SceneObject* root = roots.At(i); root && root->activeInHierarchy_) CreateTree(*root);
    roots.HoldSqueezing(false);
}

// Lists the kept objects of scene 0 first, then the other scenes in index order. Inactive roots
// and those waiting for destruction are included; templates are not.
std::vector<SceneObject*> World::Roots() const
{
    std::vector<SceneObject*> roots;
    for (const auto& scene : scenes_)
        for (size_t i = 0; i < scene.roots.SlotCount(); ++i)
            if (SceneObject* root = scene.roots.At(i)) roots.push_back(root);
    return roots;
}

// ---- lifecycle -----------------------------------------------------------------------------

void World::Create(Component& component)
{
    // Set before Awake, so that a CreateTree reached from inside Awake does not create this
    // component a second time.
    component.awake_ = true;
    // The index fixes the component's place among the updates for good: it returns to the same
    // place after being disabled and enabled again.
    component.creationIndex_ = ++creations_;
    // Queued before Awake, so a component that Awake adds gets its Start after this one.
    QueueStart(component);
    component.Awake();
    // Awake may have disabled the component, hidden its object, or switched it off and on again so
    // that OnEnable was already sent; hence everything is read again here.
    if (component.enabled_ && component.object_->activeInHierarchy_ && !component.enableSent_) SendEnable(component);
}

// Keeps a component in the queue at most once, and out of it for good once it has started.
void World::QueueStart(Component& component)
{
    if (component.started_ || component.startQueued_) return;
    component.startQueued_ = true;
    startPending_.push_back(&component);
}

// Gives the first position whose index is not below the component's, which is either its entry or
// where it would go. With indices 3, 5, 9, index 5 gives 1, index 6 gives 2 and index 12 gives 3,
// the end. Callers must check that the entry is really the component's.
size_t World::UpdateEntry(const Component& component) const
{
    return size_t(std::lower_bound(updateIndices_.begin(), updateIndices_.end(), component.creationIndex_) -
                  updateIndices_.begin());
}

void World::CompactUpdateOrder()
{
    // Entries must not shift during the walk, because walkAt_ and walkEnd_ are positions in this
    // array.
    if (!updateOrderHasGaps_ || walkingUpdates_) return;
    size_t kept = 0;
    for (size_t i = 0; i < updateOrder_.size(); ++i)
        if (updateOrder_[i]) {
            updateOrder_[kept] = updateOrder_[i];
            updateIndices_[kept] = updateIndices_[i];
            ++kept;
        }
    updateOrder_.resize(kept);
    updateIndices_.resize(kept);
    updateOrderHasGaps_ = false;
}

void World::AddToUpdateOrder(Component& component)
{
    // Gaps keep their creation index, so the search holds with them; they go at the frame's end.
    size_t at = UpdateEntry(component);
    if (at < updateIndices_.size() && updateIndices_[at] == component.creationIndex_) {
        updateOrder_[at] = &component; // back in its own gap, or there already
        return;
    }
    updateOrder_.insert(updateOrder_.begin() + ptrdiff_t(at), &component);
    updateIndices_.insert(updateIndices_.begin() + ptrdiff_t(at), component.creationIndex_);
    // Inserted during the walk: after the walk's place it is updated this frame, as it would
    // have been had it never left.
    if (walkingUpdates_) {
        // An insertion at or before the walk's place pushes the running component one to the
        // right. With walkAt_ at 4 and an insertion at 2 it now stands at 5, and without this step
        // it would be updated twice. An insertion at 6 leaves walkAt_ alone and gets its turn
        // later in the walk.
        if (at <= walkAt_) ++walkAt_;
        ++walkEnd_;
    }
}

void World::RemoveFromUpdateOrder(const Component& component)
{
    size_t at = UpdateEntry(component);
    // An entry already emptied no longer holds this pointer, so removing twice does nothing. The
    // index stays behind to keep the array sorted for the search.
    if (at < updateIndices_.size() && updateIndices_[at] == component.creationIndex_ && updateOrder_[at] == &component) {
        updateOrder_[at] = nullptr;
        updateOrderHasGaps_ = true;
    }
}

void World::SendEnable(Component& component)
{
    // One that could not start while disabled or hidden is queued again; one that had started
    // goes back into the frame's walk.
    QueueStart(component);
    if (component.started_ && !component.withoutUpdate_) AddToUpdateOrder(component);
    // Set before the callback, so that an OnEnable which disables its own component is answered by
    // OnDisable.
    component.enableSent_ = true;
    component.OnEnable();
}

void World::SendDisable(Component& component)
{
    component.enableSent_ = false;
    // Leaving the update list comes before the callback, and a component disabled ahead of its
    // turn is not updated this frame. An entry in the start queue may stay: RunFrameBody drops it
    // if the component is still disabled or hidden.
    if (component.started_) RemoveFromUpdateOrder(component);
    component.OnDisable();
}

// Serves both first creation and showing again: unwoken components get the whole of Create, while
// those already awake get only OnEnable. An object's components come before its children.
void World::CreateTree(SceneObject& object)
{
    if (!object.activeInHierarchy_ || object.isTemplate_) return;
    // Index loops: a component may add components or children while it is created.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Checked before each component, because the one before it may have hidden the object from
        // its own callback.
        if (!object.activeInHierarchy_) return;
        if (!c.awake_)
            Create(c);
        else if (c.enabled_ && !c.enableSent_)
            SendEnable(c);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) CreateTree(*object.children_[i]);
}

// Goes by enableSent_ rather than by the active flags, so exactly the components that have had
// OnEnable get OnDisable. Switching off a single component goes through SendDisable instead and
// leaves its routines running.
void World::DisableTree(SceneObject& object)
{
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enableSent_) SendDisable(c);
        if (c.awake_) StopAllRoutines(c); // routines end when their object is deactivated
    }
    for (size_t i = 0; i < object.children_.size(); ++i) DisableTree(*object.children_[i]);
}

void Component::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or on a hidden object, only the flag is kept; Create and CreateTree look at it
    // when the time comes.
    if (!awake_ || !object_->IsActiveInHierarchy()) return;
    if (enabled && !enableSent_)
        object_->GetWorld().SendEnable(*this);
    else if (!enabled && enableSent_)
        object_->GetWorld().SendDisable(*this);
}

// ---- queries -------------------------------------------------------------------------------

SceneObject* World::Find(std::string_view name) const
{
    SceneObject* found = nullptr;
    // The visitor returns true to go on, so the walk ends at the first match. When nothing
    // matches, the result is null.
    ForEachSceneObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && !o.destroyPending_ && o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

SceneObject* World::FindWithTag(std::string_view tag) const
{
    SceneObject* found = nullptr;
    ForEachSceneObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::FindGameObjectsWithTag(std::string_view tag) const
{
    std::vector<SceneObject*> found;
    ForEachSceneObject([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) found.push_back(&o);
        return true;
    });
    return found;
}

Component* World::FirstEnlisted(const ClassDescription& type) const
{
    for (Component* c : enlisted_)
        if (c->Class().IsA(type)) return c;
    return nullptr;
}

Component* World::FindObjectOfType(const ClassDescription& type, bool includeInactive) const
{
    Component* found = nullptr;
    ForEachSceneObject([&](SceneObject& o) {
        // Returning true passes over this object and continues; false would end the whole search.
        if (!includeInactive && !o.activeInHierarchy_) return true;
        found = o.GetComponent(type);
        return found == nullptr;
    });
    return found;
}

std::vector<Component*> World::FindObjectsOfType(const ClassDescription& type, bool includeInactive) const
{
    std::vector<Component*> found;
    ForEachSceneObject([&](SceneObject& o) {
        if (!includeInactive && !o.activeInHierarchy_) return true;
        for (const auto& c : o.components_)
            if (c->Class().IsA(type)) found.push_back(c.get());
        return true;
    });
    return found;
}

void World::BroadcastMessage(SceneObject& object, std::string_view message)
{
    // The targets are gathered before any is called, since a handler may add or destroy
    // components. A Ref whose component has gone gives null and is passed over, and components
    // added by a handler do not get this message.
    std::vector<Ref<Component>> targets;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        for (const auto& c : o.components_) targets.emplace_back(c.get());
        for (const auto& child : o.children_) self(self, *child);
    };
    collect(collect, object);
    for (const Ref<Component>& target : targets) {
        Component* c = target.Get();
        if (!c) continue;
        // Components without an operation of this name, or whose operation takes an argument, are
        // passed over silently. Inactive objects and disabled components are called like the
        // others.
        if (const OperationDescription* op = c->Class().FindOperation(message); op && op->arg == ArgKind::None)
            op->invoke(*c, Argument{});
    }
}

// ---- routines ------------------------------------------------------------------------------

FrameRoutine World::StartRoutine(Component& owner, FrameRoutine routine)
{
    auto state = routine.GetState();
    // A routine that is empty, finished or already run by a world is handed back unchanged, so
    // starting it twice does not list it twice.
    if (!state || state->finished || state->world) return routine;
    if (!owner.object_->activeInHierarchy_) {
        Log::Error("Routine couldn't be started because the object '" + owner.object_->name_ + "' is inactive");
        routine.Stop();
        return routine;
    }
    state->world = this;
    state->owner = &owner;
    // The first step runs at once, before the caller gets the routine back. One that finishes in
    // it never enters the list.
    StepRoutine(*state);
    if (!state->finished) {
        ScheduleWake(*state);
        routines_.push_back(state);
    }
    return routine;
}

// Only marks the routines as stopped and leaves them in the list, because this may be called while
// RunFrameBody is walking it; the sweep after that walk removes them.
void World::StopAllRoutines(const Component& owner)
{
    for (auto& state : routines_)
        if (state->owner.Get() == &owner) FrameRoutine(state).Stop();
}

size_t World::RunningRoutineCount() const
{
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->finished; }));
}

void World::StepRoutine(FrameRoutine::State& state)
{
    // Noted so that RunFrameBody does not step the routine again in the same frame, for instance
    // when an Update has just started it.
    state.lastStepFrame = time.frameCount;
    FrameRoutine::Resume(state);
}

void World::ScheduleWake(FrameRoutine::State& state)
{
    // Turns a wait into a point on the matching clock: 0.5 game seconds asked for at game time 2.0
    // wakes at 2.5. Waits for a frame or a condition do not use wakeAt.
    switch (state.wait.kind) {
    case RoutineWait::Kind::Frame: state.wakeAt = 0; break;
    case RoutineWait::Kind::GameSeconds: state.wakeAt = time.time + state.wait.seconds; break;
    case RoutineWait::Kind::RealSeconds: state.wakeAt = time.realtimeSinceStartup + state.wait.seconds; break;
    case RoutineWait::Kind::Condition: state.wakeAt = 0; break;
    }
}

// For a step taken outside the frame's own walk: it counts as this frame's step, and the next wait
// is measured from now.
void World::RescheduleAfterManualStep(FrameRoutine::State& state)
{
    state.lastStepFrame = time.frameCount;
    if (!state.finished) ScheduleWake(state);
}

// ---- the frame -----------------------------------------------------------------------------

FrameDue World::NextDue(std::string* by) const
{
    FrameDue earliest = FrameDue::Never();
    double earliestIn = earliest.RealSecondsFrom(time);
    auto consider = [&](FrameDue due, auto&& name) {
        double in = due.RealSecondsFrom(time);
        // On a tie the candidate found first stays. The negated form also turns away a result that
        // is not a number.
        if (!(in < earliestIn)) return false;
        earliest = due;
        earliestIn = in;
        // The name comes as a function, so the text is built only for a candidate that takes the
        // lead and only if the caller wants it.
        if (by) *by = name();
        return in <= 0;
    };
    auto now = [&](const char* what) { return consider(FrameDue::Now(), [&] { return std::string(what); }); };
    if (executor.Pending() > 0 && now("posted work")) return earliest;
    if (!startPending_.empty() && now("a component to start")) return earliest;
    if ((!destroyObjects_.empty() || !destroyComponents_.empty()) && now("an object to destroy")) return earliest;
    // A press held down is an interaction under way: drags and holds follow it frame by frame.
    if ((!input.touches.empty() || input.mouseButtonHeld) && now("a press held down")) return earliest;
    for (const auto& state : routines_) {
        if (state->finished || !state->owner) continue;
        // Stays "now" for waits of a single frame and of zero seconds or less, matching
        // RunFrameBody, which holds those back for no clock.
        FrameDue due = FrameDue::Now();
        const RoutineWait& wait = state->wait;
        if (wait.kind == RoutineWait::Kind::GameSeconds && wait.seconds > 0)
            due = FrameDue::AtGameTime(state->wakeAt);
        else if (wait.kind == RoutineWait::Kind::RealSeconds && wait.seconds > 0)
            due = FrameDue::AtRealTime(state->wakeAt);
        else if (wait.kind == RoutineWait::Kind::Condition)
            due = wait.wakeBy; // else looked at in the frames that come for other reasons
        if (consider(due, [&] { return "a routine of " + state->owner->Class().shortName + " on " + state->owner->GetSceneObject().GetName(); })) return earliest;
    }
    for (const Component* c : updateOrder_) {
        if (!c || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        if (consider(c->NextFrameDue(), [&] { return c->Class().shortName + " on " + c->object_->GetName(); }))
            return earliest;
    }
    for (const FrameService* service : frameServices_)
        if (consider(service->NextDue(*this), [] { return std::string("a frame service"); })) return earliest;
    return earliest;
}

void World::SetTimeScale(double scale)
{
    // Starts a new count at the present game time, so a new scale does not reach back over time
    // already passed. At 60 frames a second, 120 frames at scale 1 make 2 s, and 60 more at 0.5
    // make 2.5 s; without the fresh base it would be 180 * 0.5 / 60 = 1.5 s, a step backwards.
    gameTimeAtScale_ = time.time;
    fixedFramesSinceScale_ = 0;
    time.timeScale = scale;
}

void World::AdvanceClock(double realDelta, bool fixed)
{
    ++time.frameCount;
    time.unscaledDeltaTime = realDelta;
    time.deltaTime = realDelta * time.timeScale;
    if (fixed) {
        // Multiples of the step rather than sums, so that 30 frames at 60 are exactly 0.5 s.
        ++fixedFramesSinceScale_;
        time.realtimeSinceStartup = double(time.frameCount) / framesPerSecond;
        time.time = gameTimeAtScale_ + double(fixedFramesSinceScale_) * time.timeScale / framesPerSecond;
    } else {
        time.realtimeSinceStartup += realDelta;
        time.time += time.deltaTime;
        // Keeps the base current, so that a fixed step after measured ones continues from this
        // game time.
        gameTimeAtScale_ = time.time;
        fixedFramesSinceScale_ = 0;
    }
}

void World::RunFrame()
{
    AdvanceClock(1.0 / framesPerSecond, true);
    RunFrameBody();
}

void World::RunFrame(double realDelta)
{
    AdvanceClock(realDelta, false);
    RunFrameBody();
}

void World::RunFrameBody()
{
    // Services come before the drain, so work they post to the executor here need not wait for the
    // next frame.
    for (FrameService* service : frameServices_) service->BeforeDrain(*this);
    executor.Drain();

    // Index loop: components created during Start wait in the list for the next frame.
    size_t pending = startPending_.size();
    for (size_t i = 0; i < pending; ++i) {
        Component* c = startPending_[i];
        if (!c) continue;
        // The slot is emptied rather than erased, so the positions still to come do not shift.
        // Null slots met here belong to components released while they waited.
        startPending_[i] = nullptr;
        c->startQueued_ = false;
        // A disabled or hidden one leaves the list; its next OnEnable queues it again.
        if (!c->enabled_ || !c->object_->activeInHierarchy_) continue;
        // Both marks come before Start, so a Start that disables its own component finds the entry
        // to remove. As the update walk follows, a component gets its first Update in the same
        // frame as its Start.
        c->started_ = true;
        AddToUpdateOrder(*c);
        c->Start();
    }
    std::erase(startPending_, nullptr);

    // Index loop with a place that insertions move: an Update may show or hide objects.
    walkingUpdates_ = true;
    walkEnd_ = updateOrder_.size();
    // The place and the end are members because AddToUpdateOrder moves them when an Update enables
    // a component.
    for (walkAt_ = 0; walkAt_ < walkEnd_; ++walkAt_) {
        Component* c = updateOrder_[walkAt_];
        if (c && c->enabled_ && c->object_->activeInHierarchy_) {
            c->Update();
            // The base class's empty Update said so: this component is not called again.
            if (c->withoutUpdate_) RemoveFromUpdateOrder(*c);
        }
    }
    walkingUpdates_ = false;

    // The count is fixed beforehand: routines started by a step are appended behind it and have
    // already had their first step.
    size_t routineCount = routines_.size();
    for (size_t i = 0; i < routineCount; ++i) {
        // A copy of the pointer keeps the state alive and reachable when a step starts another
        // routine and the vector moves its contents.
        std::shared_ptr<FrameRoutine::State> state = routines_[i];
        if (state->finished) continue;
        // The owner reference becomes empty once the component is gone, and its routine ends here
        // without another step.
        if (!state->owner) {
            FrameRoutine(state).Stop();
            continue;
        }
        if (state->lastStepFrame >= time.frameCount) continue;
        bool due = true;
        if (state->wait.kind == RoutineWait::Kind::GameSeconds && state->wait.seconds > 0)
            due = time.time >= state->wakeAt;
        else if (state->wait.kind == RoutineWait::Kind::RealSeconds && state->wait.seconds > 0)
            due = time.realtimeSinceStartup >= state->wakeAt;
        else if (state->wait.kind == RoutineWait::Kind::Condition)
            due = !state->wait.condition || state->wait.condition();
        if (!due) continue;
        StepRoutine(*state);
        if (!state->finished) ScheduleWake(*state);
    }
    std::erase_if(routines_, [](const auto& s) { return s->finished; });

    // Destruction comes before the save, so settings changed in OnDestroy are written in this same
    // frame.
    DestroyPending();

    // The result can be ignored: a failed save leaves the store dirty, so the next frame tries
    // again, and the store logs the failure itself.
    if (settings && settings->IsDirty()) (void)settings->Flush();
    for (FrameService* service : frameServices_) service->AtFrameEnd(*this);
}

// Takes a component out of the lists that point at it; this has to happen before it is freed. It
// sends no callbacks, which are the caller's part.
void World::ReleaseComponent(Component& component)
{
    --liveComponents_;
    // An unwoken component has not entered the start queue or the update list and owns no
    // routines, so only the count changes.
    if (!component.awake_) return;
    StopAllRoutines(component);
    if (component.started_) RemoveFromUpdateOrder(component);
    if (component.startQueued_) {
        // Searched from the back, where recent entries are. The slot is emptied, not erased, as
        // RunFrameBody may be going through the queue by position.
        auto pending = std::find(startPending_.rbegin(), startPending_.rend(), &component);
        if (pending != startPending_.rend()) *pending = nullptr;
        component.startQueued_ = false;
    }
}

// Works in three rounds over the whole tree: OnDisable, then OnDestroy with release, and only then
// the freeing. During any OnDestroy the other components of the tree therefore still exist.
void World::DestroyNow(SceneObject& object)
{
    if (!object.isTemplate_) DisableTree(object);
    auto destroyTree = [&](auto& self, SceneObject& o) -> void {
        for (auto& c : o.components_) {
            if (c->awake_) c->OnDestroy();
            ReleaseComponent(*c);
        }
        for (auto& child : o.children_) self(self, *child);
    };
    destroyTree(destroyTree, object);
    std::unique_ptr<SceneObject> owned = Detach(object);
    owned.reset();
}

void World::DestroyPending()
{
    // OnDestroy may destroy more; index loops take those in the same pass.
    for (size_t i = 0; i < destroyComponents_.size(); ++i) {
        // Null when the component has already gone, for instance with its object.
        Component* c = destroyComponents_[i].Get();
        if (!c) continue;
        if (c->enableSent_) SendDisable(*c);
        if (c->awake_) c->OnDestroy();
        ReleaseComponent(*c);
        auto& list = c->object_->components_;
        // Erasing frees the component, so it has to come after the callbacks and the release.
        list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }));
    }
    destroyComponents_.clear();
    // Freeing an object takes its children along. If a doll and its hat are both queued,
    // destroying the doll first leaves the hat's entry null, and it is passed over.
    for (size_t i = 0; i < destroyObjects_.size(); ++i)
        if (SceneObject* o = destroyObjects_[i].Get()) DestroyNow(*o);
    destroyObjects_.clear();
    // In the frame's order the update walk is over by now, so entries may shift and the gaps left
    // by this frame can be closed.
    CompactUpdateOrder();
    std::erase(startPending_, nullptr);
}

} // namespace Platform
