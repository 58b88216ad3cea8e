#pragma once
// A node of a scene: name, tag, active flag, transform, ordered children and components.
// An object owns its children and components. Templates are objects that a scene refers to
// without placing them: they are never updated, drawn or found by the scene queries.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace Platform {

class World;

class SceneObject : public Object {
public:
    ~SceneObject() override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The id the scene file gave the object; empty for copies and objects made in code.
    // Saved looks name catalogue items by it, since names and positions may change.
    const std::string& FileId() const { return fileId_; }
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // Path from the root, names joined by "/".
    std::string Path() const;

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsTemplate() const { return isTemplate_; }

    SceneObject* GetParent() const { return parent_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* GetChild(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Changes whenever a child is added, removed, moved among its siblings or shown or hidden:
    // layouts compare it instead of walking their children every frame.
    uint32_t ChildrenVersion() const { return childrenVersion_; }
    size_t GetSiblingIndex() const;
    void SetAsLastSibling();
    // Keeps the world position unless told otherwise.
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);

    // Transform. Rotation is about z, in degrees.
    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    float localRotation = 0;
    Vector3 GetPosition() const;
    void SetPosition(Vector3 world);
    Vector3 GetLossyScale() const;
    float GetRotation() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    std::span<const std::unique_ptr<Component>> Components() const { return components_; }
    Component* GetComponent(const ClassDescription& type) const;
    std::vector<Component*> GetComponents(const ClassDescription& type) const;
    // Depth first, this object first; components on inactive objects skipped unless asked.
    Component* GetComponentInChildren(const ClassDescription& type, bool includeInactive = false) const;
    template <class T>
    T* GetComponent() const { return static_cast<T*>(GetComponent(T::Description())); }
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        return static_cast<T*>(GetComponentInChildren(T::Description(), includeInactive));
    }

    World& GetWorld() const { return *world_; }

private:
    friend class World;
    friend class SceneFileReader;
    SceneObject(World& world, std::string name, bool isTemplate);
    void RefreshActiveInHierarchy(bool parentActive);
    // After a change of the active flag or the parent: creates or disables what it changed.
    void SettleActivation(bool wasActive);

    World* world_;
    std::string name_;
    std::string fileId_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    size_t sceneIndex_ = 0; // which loaded scene a root belongs to
    size_t rootSlot_ = 0;   // a root's place in its RootList
    SceneObject* parent_ = nullptr;
    uint32_t childrenVersion_ = 0;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
std::vector<T*> SceneObject::GetComponents() const
{
    std::vector<T*> found;
    for (const auto& c : components_)
        if (c->Class().IsA(T::Description())) found.push_back(static_cast<T*>(c.get()));
    return found;
}

template <class T>
T* Component::GetComponent() const
{
    return object_->GetComponent<T>();
}

} // namespace Platform
