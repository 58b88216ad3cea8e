/*
 * Defines the two root class descriptions and reaches the world, its singles and its routines
 * through the owning scene object, so object_ must be set first.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/FieldTraits.h"
#include "platform/runtime/World.h"

namespace Platform {

Component::~Component() = default;

const ClassDescription& Component::Description()
{
    // Built on the first call and then kept at one address, because ComponentRegistry and
    // ClassDescription::base store plain pointers to descriptions.
    static const ClassDescription description{ClassBuilder<Component, void>("Component")};
    return description;
}

const ClassDescription& Behaviour::Description()
{
    static const ClassDescription description{ClassBuilder<Behaviour, Component>("Behaviour")};
    return description;
}

World& Component::GetWorld() const { return object_->GetWorld(); }

WorldSingles& Component::Singles() const { return GetWorld().singles; }

// Still false while awake_ is unset, even if enabled on an active object.
bool Component::IsActiveAndEnabled() const { return enabled_ && object_->IsActiveInHierarchy() && awake_; }

FrameRoutine Component::StartRoutine(FrameRoutine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { GetWorld().StopAllRoutines(*this); }

} // namespace Platform
