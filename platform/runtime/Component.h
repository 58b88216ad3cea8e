#pragma once
// Base of everything that can sit on a scene object.
//
// Lifecycle, in this order: Awake when the component is created on an object that is active
// in the hierarchy (or when its object first becomes active), OnEnable right after it and
// whenever it is enabled again, Start before its first Update, Update once a frame while
// active and enabled, OnDisable when disabled or deactivated, OnDestroy at destruction.

#include <vector>

#include "platform/runtime/ClassDescription.h"
#include "platform/runtime/FrameDue.h"
#include "platform/runtime/FrameRoutine.h"
#include "platform/runtime/WorldSingles.h"

namespace Platform {

class SceneObject;
class World;

// Declares a class's description accessors; the description itself is built in its source.
#define PLATFORM_COMPONENT(ClassName)                                       \
public:                                                                     \
    static const ::Platform::ClassDescription& Description();               \
    const ::Platform::ClassDescription& Class() const override { return Description(); }

class Component : public Object {
public:
    ~Component() override;
    static const ClassDescription& Description();
    virtual const ClassDescription& Class() const { return Description(); }

    SceneObject& GetSceneObject() const { return *object_; }
    World& GetWorld() const;
    // The single instances of this component's World (World::Single).
    template <class T>
    T& Single() const { return Singles().Get<T>(); }
    WorldSingles& Singles() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awake_; }

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; its first step runs now.
    FrameRoutine StartRoutine(FrameRoutine routine);
    void StopAllRoutines();

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Not overridden: called once, then left out of the frame's update walk.
    virtual void Update() { withoutUpdate_ = true; }
    // When this component's Update next has something to do on its own, that is without input,
    // posted work or another component changing what it looks at: a window with nothing due
    // sleeps. Every frame unless a class says otherwise; asked only of those with an Update.
    virtual FrameDue NextFrameDue() const { return FrameDue::Now(); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class SceneFileReader;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool withoutUpdate_ = false;
    bool startQueued_ = false;  // waiting in the World's start list
    uint64_t creationIndex_ = 0; // the update walk keeps creation order by it
    bool awake_ = false;
    bool started_ = false;
    bool enableSent_ = false; // OnEnable was called and OnDisable not yet
    bool destroyPending_ = false;
};

// The base of game scripts.
class Behaviour : public Component {
    PLATFORM_COMPONENT(Behaviour)
protected:
    Behaviour() = default;
};

} // namespace Platform

#include "platform/runtime/SceneObject.h"
