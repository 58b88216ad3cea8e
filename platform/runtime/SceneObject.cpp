/*
 * Implements the object tree: activation, parenting, 2D-rotated transforms and component lookup.
 * Each parent owns its children, and world values are worked out on demand by walking up the
 * parents, so nothing has to be updated when an ancestor moves. The active state is cached in each
 * object instead, and changes to it go through SettleActivation, which tells the World when an
 * object's effective state flips.
 */
#include "platform/runtime/SceneObject.h"

#include <cmath>
#include <numbers>

#include "platform/runtime/World.h"

namespace Platform {
namespace {

// Turns about the z axis, counter-clockwise for positive degrees, leaving z alone: (1, 0) by 90
// degrees becomes (0, 1). Zero returns the point exactly, without rounding.
Vector3 Rotate(Vector3 p, float degrees)
{
    if (degrees == 0) return p;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

// Gives 0 for a zero divisor, so an axis scaled to zero yields 0 rather than infinity or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }

} // namespace

SceneObject::SceneObject(World& world, std::string name, bool isTemplate)
    : world_(&world), name_(std::move(name)), isTemplate_(isTemplate)
{
}

SceneObject::~SceneObject()
{
    // Components go before children, as they were added after their parents' components.
    components_.clear();
    children_.clear();
}

std::string SceneObject::Path() const
{
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::SetActive(bool active)
{
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (parent_) ++parent_->childrenVersion_;
    SettleActivation(activeInHierarchy_);
}

// Needs the state from before the change, as the refresh overwrites it. The World is told only if
// the effective state differs: switching on an object under an inactive parent changes nothing
// yet. Templates get their flags but no calls.
void SceneObject::SettleActivation(bool wasActive)
{
    RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    if (isTemplate_ || wasActive == activeInHierarchy_) return;
    if (activeInHierarchy_)
        world_->CreateTree(*this);
    else
        world_->DisableTree(*this);
}

// Updates flags down the whole subtree without calling the World.
void SceneObject::RefreshActiveInHierarchy(bool parentActive)
{
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& child : children_) child->RefreshActiveInHierarchy(activeInHierarchy_);
}

size_t SceneObject::GetSiblingIndex() const
{
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

void SceneObject::SetAsLastSibling()
{
    if (!parent_) return;
    auto& siblings = parent_->children_;
    size_t i = GetSiblingIndex();
    auto self = std::move(siblings[i]);
    siblings.erase(siblings.begin() + long(i));
    siblings.push_back(std::move(self));
    ++parent_->childrenVersion_;
}

// The world transform and active state are read first, since detaching cuts the link they depend
// on. Without keepWorldPosition the local values stay and the object may move in the world.
void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition)
{
    if (parent == parent_) return;
    Vector3 worldPosition = GetPosition();
    Vector3 worldScale = GetLossyScale();
    float worldRotation = GetRotation();
    bool before = activeInHierarchy_;
    std::unique_ptr<SceneObject> self = world_->Detach(*this);
    if (parent) {
        parent->children_.push_back(std::move(self));
        ++parent->childrenVersion_;
        parent_ = parent;
    } else {
        sceneIndex_ = world_->currentScene_;
        world_->scenes_[world_->currentScene_].roots.Add(std::move(self));
    }
    if (keepWorldPosition) {
        SetPosition(worldPosition);
        Vector3 parentScale = parent ? parent->GetLossyScale() : Vector3::One();
        localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                      SafeDivide(worldScale.z, parentScale.z)};
        localRotation = worldRotation - (parent ? parent->GetRotation() : 0);
    }
    SettleActivation(before);
}

// Scales, rotates, then moves, at each level up to the root. With scale 2, rotation 90 and
// position (10, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vector3 SceneObject::TransformPoint(Vector3 p) const
{
    Vector3 scaled{p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
    Vector3 inParent = localPosition + Rotate(scaled, localRotation);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, starting from the root. An axis with zero scale cannot
// be recovered and comes out as 0.
Vector3 SceneObject::InverseTransformPoint(Vector3 world) const
{
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 unrotated = Rotate(inParent - localPosition, -localRotation);
    return {SafeDivide(unrotated.x, localScale.x), SafeDivide(unrotated.y, localScale.y),
            SafeDivide(unrotated.z, localScale.z)};
}

Vector3 SceneObject::GetPosition() const
{
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void SceneObject::SetPosition(Vector3 world)
{
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Multiplies scales axis by axis and ignores rotations in between.
Vector3 SceneObject::GetLossyScale() const
{
    if (!parent_) return localScale;
    Vector3 p = parent_->GetLossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

float SceneObject::GetRotation() const
{
    return localRotation + (parent_ ? parent_->GetRotation() : 0);
}

Component* SceneObject::GetComponent(const ClassDescription& type) const
{
    for (const auto& c : components_)
        if (c->Class().IsA(type)) return c.get();
    return nullptr;
}

std::vector<Component*> SceneObject::GetComponents(const ClassDescription& type) const
{
    std::vector<Component*> found;
    for (const auto& c : components_)
        if (c->Class().IsA(type)) found.push_back(c.get());
    return found;
}

// Looks at the object itself first, then depth-first through its children in order. Unless
// includeInactive is set, an inactive object ends the search of its whole subtree.
Component* SceneObject::GetComponentInChildren(const ClassDescription& type, bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (const auto& child : children_)
        if (Component* c = child->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

} // namespace Platform
