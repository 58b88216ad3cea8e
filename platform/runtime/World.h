#pragma once
// The loaded scenes, their objects and the frame loop.
//
// One frame, in this order:
//   1. the clock advances and the backend has filled the input;
//   2. the frame services see the frame, then the main-thread executor is drained;
//   3. Start for components that have not started yet, in creation order;
//   4. Update for every active and enabled component, in creation order;
//   5. routines whose wait is over take their next step, in the order they were started;
//   6. objects destroyed during the frame are removed (OnDisable, OnDestroy, freed);
//   7. the settings store writes the frame's changes to disk;
//   8. the frame services see the frame's end (screenshots asked for during it are taken);
// then the backend draws.
//
// Creation order within a scene is depth first, parents before children, components in
// their order on the object; a component on an inactive object is created when its object
// first becomes active.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/FrameDue.h"
#include "platform/runtime/FrameRoutine.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/MainThreadExecutor.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/SettingsStore.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/WorldSingles.h"

namespace Platform {

class AppServices;
class AudioDevice;
class Clipboard;
class TextInput;
class Resources;

// Loaded assets (sprites, clips) by kind and name.
class AssetStore {
public:
    void Add(const std::string& kind, const std::string& name, std::shared_ptr<void> asset)
    {
        assets_[{kind, name}] = std::move(asset);
    }
    void Remove(const std::string& kind, const std::string& name) { assets_.erase({kind, name}); }
    std::shared_ptr<void> Find(const std::string& kind, const std::string& name) const
    {
        auto it = assets_.find({kind, name});
        return it == assets_.end() ? nullptr : it->second;
    }
    template <class T>
    std::shared_ptr<T> Get(const std::string& name) const { return std::static_pointer_cast<T>(Find(T::AssetKind, name)); }

private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<void>> assets_;
};

// A service of the app that must see every frame: just before the executor drains (the
// advertising stand-ins hand over their reports there), and once everything in the frame has
// run (the app services take the screen captures asked for during it).
class FrameService {
public:
    virtual ~FrameService() = default;
    virtual void BeforeDrain(World& /*world*/) {}
    virtual void AtFrameEnd(World& /*world*/) {}
    // When the service next has something for a frame (a report due); every frame unless it
    // says otherwise.
    virtual FrameDue NextDue(const World&) const { return FrameDue::Now(); }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Services of the app around the game.
    Time time;
    Input input;
    Screen screen;
    MainThreadExecutor executor;
    Random random;
    AppServices* app = nullptr;         // set by AppServices::InstallInto, a frame service too
    SettingsStore* settings = nullptr;  // set by the backend
    AudioDevice* audio = nullptr;       // set by a backend with sound; none when headless
    Clipboard* clipboard = nullptr;     // set by the app or the backend
    TextInput* textInput = nullptr;     // set by the app or the backend
    Resources* resources = nullptr;     // set by the app; none: nothing loads by resource name
    AssetStore assets;
    int framesPerSecond = 60;           // the fixed step of the headless clock
    // The game's single instances; they outlive every object of the World, not the World.
    WorldSingles singles;
    template <class T>
    T& Single() { return singles.Get<T>(); }

    // Objects. New roots go to the scene that is being loaded (or the first one).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& CreateTemplate(std::string name, SceneObject* parent = nullptr);
    Component& AddComponent(SceneObject& object, const ClassDescription& type);
    template <class T>
    T& AddComponent(SceneObject& object) { return static_cast<T&>(AddComponent(object, T::Description())); }
    // Adds a component without calling it; the loader creates components once all are set up.
    Component& AddComponentUncreated(SceneObject& object, const ClassDescription& type);

    // Deep copy of `original` and its components under `parent` (a root when none). References
    // that point inside the copied tree are remapped to the copy; others are kept. The copy is
    // named after the original with "(Clone)" appended.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent);
    SceneObject& Instantiate(const SceneObject& original, Vector3 worldPosition, float rotation, SceneObject* parent);

    // Destruction happens at the end of the frame; until then the object is still live.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(SceneObject& object);
    // Frees an object none of whose components has been created, without calling anything.
    void Discard(SceneObject& object);

    // Scenes.
    size_t BeginScene(std::string name);   // later roots belong to it
    void UnloadScene(size_t scene);        // destroys its roots at the end of the frame
    // Calls Awake / OnEnable on everything in `scene` that is active and not yet created.
    void CreateSceneComponents(size_t scene);
    std::vector<SceneObject*> Roots() const;
    const std::vector<std::unique_ptr<SceneObject>>& Templates() const { return templates_.Squeezed(); }

    // Queries over the loaded scenes (templates excluded).
    SceneObject* Find(std::string_view name) const;                 // active only
    SceneObject* FindWithTag(std::string_view tag) const;           // active only
    std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) const;
    Component* FindObjectOfType(const ClassDescription& type, bool includeInactive = false) const;
    std::vector<Component*> FindObjectsOfType(const ClassDescription& type, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        return static_cast<T*>(FindObjectOfType(T::Description(), includeInactive));
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Depth first over the loaded scenes, kept-alive objects last, active or not; `visit`
    // returns false to stop. Allocates nothing, for per-frame lookups.
    template <class Visit>
    void ForEachSceneObject(const Visit& visit) const;

    // Calls the operation `message` (no argument) on every component of `object` and its
    // descendants that has one, active or not; others are skipped.
    void BroadcastMessage(SceneObject& object, std::string_view message);

    // Frame loop.
    // Services are called in the order they were added; a service outlives its membership.
    void AddFrameService(FrameService& service) { frameServices_.push_back(&service); }
    void RemoveFrameService(FrameService& service) { std::erase(frameServices_, &service); }
    void RunFrame();                      // one fixed step of 1 / framesPerSecond
    void RunFrame(double realDelta);      // a measured step (windowed backends)
    void SetTimeScale(double scale);
    // The earliest that anything of the World needs a frame, asked after a frame: posted work,
    // components to start or destroy, a held press, routines by their waits, the components
    // with an Update and the frame services by their own word. `by`, when given, names what
    // is due first (for tests and logs).
    FrameDue NextDue(std::string* by = nullptr) const;

    // Routines (components call these through StartRoutine / StopAllRoutines).
    FrameRoutine StartRoutine(Component& owner, FrameRoutine routine);
    void StopAllRoutines(const Component& owner);
    void RescheduleAfterManualStep(FrameRoutine::State& state);
    size_t RunningRoutineCount() const;

    // Counts for benchmarks and tests.
    size_t ComponentCount() const { return liveComponents_; }

    // Components the game asks for every frame (the event system that routes input) enlist
    // while they are enabled, so that finding one costs nothing however large the scenes grow.
    void Enlist(Component& component) { enlisted_.push_back(&component); }
    void Delist(Component& component) { std::erase(enlisted_, &component); }
    // The earliest enlisted of `type` or a class derived from it, or none.
    Component* FirstEnlisted(const ClassDescription& type) const;

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneFileReader;
    // Objects without a parent, in order. Taking one out leaves a hole instead of moving the
    // rest, so that tearing down or re-parenting many roots costs a step each; the holes are
    // squeezed out once they are the greater part.
    class RootList {
    public:
        void Add(std::unique_ptr<SceneObject> object);
        std::unique_ptr<SceneObject> Take(SceneObject& object);
        bool Empty() const { return slots_.empty(); }
        SceneObject& Last() const { return *slots_.back(); }
        // Slots in order; a hole reads as null.
        size_t SlotCount() const { return slots_.size(); }
        SceneObject* At(size_t slot) const { return slots_[slot].get(); }
        // The roots without holes.
        const std::vector<std::unique_ptr<SceneObject>>& Squeezed() const;
        // While held, Take leaves the slots where they are, for a walk by index.
        void HoldSqueezing(bool hold) { squeezingHeld_ = hold; }
        void Clear();

    private:
        void Squeeze() const;
        // Squeezing renumbers and moves nothing that a caller holds, so reads may do it.
        mutable std::vector<std::unique_ptr<SceneObject>> slots_; // never ends in a hole
        mutable size_t holes_ = 0;
        bool squeezingHeld_ = false;
    };
    struct Scene {
        std::string name;
        RootList roots;
    };

    SceneObject& MakeObject(std::string name, SceneObject* parent, bool isTemplate);
    SceneObject& InstantiateTree(const SceneObject& original, SceneObject* parent, const Vector3* worldPosition,
                                 float rotation);
    void CreateTree(SceneObject& object);   // Awake/OnEnable of an activated subtree
    void DisableTree(SceneObject& object);  // OnDisable of a deactivated subtree
    void Create(Component& component);
    void SendEnable(Component& component);
    void QueueStart(Component& component);
    void AddToUpdateOrder(Component& component);
    void SendDisable(Component& component);
    void StepRoutine(FrameRoutine::State& state);
    void ScheduleWake(FrameRoutine::State& state);
    void AdvanceClock(double realDelta, bool fixed);
    void RunFrameBody();
    void DestroyPending();
    void DestroyNow(SceneObject& object);
    void ReleaseComponent(Component& component);
    std::unique_ptr<SceneObject> Detach(SceneObject& object);

    std::vector<FrameService*> frameServices_;
    std::vector<Component*> enlisted_; // in the order they were enabled
    std::vector<Scene> scenes_;
    size_t currentScene_ = 0;
    RootList templates_;
    // Started components that have an Update, in creation order; nulls compacted. Components
    // that wait to start, those without an Update of their own, and those disabled or hidden
    // (a long pool of buttons scrolled out of view) cost the frame nothing.
    std::vector<Component*> updateOrder_;
    std::vector<uint64_t> updateIndices_; // the creation index of each entry, gaps too
    bool updateOrderHasGaps_ = false;
    // While the frame walks updateOrder_: where it is and where it stops, moved by insertions.
    bool walkingUpdates_ = false;
    size_t walkAt_ = 0, walkEnd_ = 0;
    size_t UpdateEntry(const Component& component) const; // its place, or where it would go
    void RemoveFromUpdateOrder(const Component& component);
    void CompactUpdateOrder();
    uint64_t creations_ = 0;
    std::vector<Component*> startPending_; // created and enabled, not yet started
    std::vector<std::shared_ptr<FrameRoutine::State>> routines_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    size_t liveComponents_ = 0;
    uint64_t fixedFramesSinceScale_ = 0;
    double gameTimeAtScale_ = 0;
};

template <class Visit>
void World::ForEachSceneObject(const Visit& visit) const
{
    auto walk = [&](auto& self, SceneObject& object) -> bool {
        if (!visit(object)) return false;
        for (size_t i = 0; i < object.children_.size(); ++i)
            if (!self(self, *object.children_[i])) return false;
        return true;
    };
    // Loaded scenes first, the kept-alive objects last.
    for (size_t s = 1; s <= scenes_.size(); ++s) {
        const Scene& scene = scenes_[s % scenes_.size()];
        for (size_t i = 0; i < scene.roots.SlotCount(); ++i)
            if (SceneObject* root = scene.roots.At(i); root && !walk(walk, *root)) return;
    }
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> found;
    for (Component* c : FindObjectsOfType(T::Description(), includeInactive)) found.push_back(static_cast<T*>(c));
    return found;
}

} // namespace Platform
